#pragma once
// A window that holds unsaved work of its own, not a document's (the drive-iteration window's
// configuration): at the program's end it is asked as a document is, before any window closes,
// and closed without a second question once the end goes ahead.
namespace kvgui {

class UnsavedWork {
 public:
  virtual ~UnsavedWork() = default;
  // Asks about unsaved work (Yes saves it); false when the person cancelled or the save failed.
  virtual bool askToKeepWork() = 0;
  // Closes the window without asking again.
  virtual void closeWithoutAsking() = 0;
};

}  // namespace kvgui
