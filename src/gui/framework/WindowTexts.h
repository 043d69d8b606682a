#pragma once
// The fixed texts of every window in the language of the running program. Windows are built
// with the program's German captions; when a translation is loaded, each window's title and the
// texts of its labels, buttons, group boxes, tabs and table headings are looked up in it as the
// window is shown, so that a window whose code gives a plain caption speaks the user's language
// too. A text without a translation (a file name, a number, a text already translated) stays as
// it is.
#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace kvgui {

// Set (true) on a table whose cells, headings included, are written to a settings file: its
// headings stay as built, so that the file reads the same in every language.
inline constexpr const char* kStoredHeadingsProperty = "kolvarStoredHeadings";

// A control whose fixed texts are not a widget's own (a table's heading cells) translates them
// itself when its window is shown; `translated` gives a text's translation, or the text itself
// where there is none. A control with kStoredHeadingsProperty set is not asked.
class FixedTexts {
 public:
  virtual ~FixedTexts() = default;
  virtual void TranslateFixedTexts(const std::function<QString(const QString&)>& translated) = 0;
};

// Translates the window's own title and the fixed texts of its children once.
void TranslateWindowTexts(QWidget* window);

// Installed on the application: every window shown has its texts translated.
class WindowTextTranslation : public QObject {
 public:
  explicit WindowTextTranslation(QObject* parent = nullptr) : QObject(parent) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kvgui
