#pragma once
// The picture document and its view: ".JPG" and ".GIF" files (and every other picture the
// library reads) shown at any zoom, adjusted live by the tint pane, sharpened or blurred in the
// background, rotated and mirrored, with three editable text tags, printed, scanned and saved
// in the format the file name's extension chooses.
//
// The document holds the pictures in the working colour space (green the luminance): the
// reference picture as loaded or last saved, and the modified picture that the filters change.
// The view holds what is applied while drawing: the colour matrix and the gamma of the tint
// pane, the zoom and the display options.
#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QPrinter>
#include <QString>

#include <memory>

#include "core/general/ColorMatrix.h"
#include "core/picturefiles/ImageProperties.h"
#include "gui/pictures/ZoomView.h"

class CFilterWorker;
class CSliderBar;
class QMenu;
namespace kvgui {
class MainWindow;
}

class CTinterDoc : public kvgui::Document {
  Q_OBJECT
 public:
  CTinterDoc();
  ~CTinterDoc() override;

  bool onNewDocument() override;
  // Loads the picture; a file that cannot be read is reported (load message with the status)
  // and gives false, so no empty window stays behind.
  bool onOpenDocument(const QString& path) override;
  // The view saves; false (the document stays modified) when that fails.
  bool onSaveDocument(const QString& path) override;

  bool HasPicture() const { return !m_reference.isNull(); }
  // Takes a 24-bit RGB picture into the working space; the items are copied without
  // thumbnails.
  void SetPicture(const QImage& rgb, const CPropertyList& items, const CPictureSummary& summary);
  void ClearPicture();

  QImage m_reference;  // working space, Format_RGB888
  QImage m_modified;
  CPropertyList m_items;  // of the reference picture
  CPictureSummary m_summary;

 private:
  bool m_firstNew = true;
};

class CTinterView : public QZoomView {
  Q_OBJECT
 public:
  enum Hint { kHintLoad = 1, kHintSave = 2, kHintAcquire = 3 };
  explicit CTinterView(kvgui::Document* doc, QWidget* parent = nullptr);
  ~CTinterView() override;
  CTinterDoc* GetDocument() const;

  // The menu of the picture document kind.
  static QList<QMenu*> BuildMenu(kvgui::MainWindow& main);

  void onInitialUpdate() override;
  void onUpdate(kvgui::View* sender, int hint) override;
  void onActivateView(bool active) override;

  // Saves with the adjustments applied to a copy of the picture; false when it fails (the
  // save message has been shown, nothing changed).
  bool SavePicture(const QString& path);
  // The neutral reset: pane, matrix and gamma to their defaults; a filtered picture is
  // restored. The modified mark stays.
  void ResetAdjustments();
  void OnTintChanged(int control);
  void OnFilterDone(const QImage& result);
  void Rotate(int kind);  // 1 90° cw, 3 90° ccw, 2 180°, 4 mirror left-right, 6 top-bottom
  void FitToWindow();
  void AcquireNew();

  // Prints on a painter whose device has the given page rectangle and resolution.
  void PrintPicture(QPainter& p, const QRect& pageRect, int deviceDpiX, int deviceDpiY);

  // The picture as drawn (the modified picture through the matrix, or the reference picture
  // through the working-to-RGB matrix), 32-bit.
  const QImage& DisplayImage();
  QRect PictureRect() const { return m_pictureRect; }
  CSliderBar* Pane() const;
  // A new window takes the picture's size, within the room of the main window.
  QSize sizeHint() const override;
  CFilterWorker* Worker() const { return m_worker; }

  CColorMatrix m_matrix;
  float m_gamma = 1.0f;
  int m_jpegQuality = 75;
  bool m_frame = false;
  bool m_showModified = true;
  bool m_useResolution = false;
  QColor m_background;
  QColor m_frameColor;

 protected:
  void OnDraw(QPainter& p, const QRectF& logicalClip) override;
  void OnEraseBackground(QPainter& p, const QRect& deviceClip) override;
  void OnZoomChanged(float newFactor, float oldFactor) override;
  void showEvent(QShowEvent* e) override;

 private:
  void RegisterCommands();
  void Layout();
  void PictureChanged();
  void Repaint();
  void RestoreModified();
  void UpdateStatusPanes();
  void OnProperties();
  void OnJpegOptions();
  void OnZoomLevel();
  void OnPrint();
  void OnPrintPreview();
  void OnSaveAs();
  void ShowLoadOrSaveError(int messageId, int status, int systemError, const QString& detail);
  kvgui::MainWindow* Main() const;
  bool IsActive() const;

  CFilterWorker* m_worker;
  QImage m_display;
  bool m_displayDirty = true;
  QRect m_pictureRect;
  int m_border = 4;
  bool m_fitPending = false;
  std::unique_ptr<QPrinter> m_printer;
};
