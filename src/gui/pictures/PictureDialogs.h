#pragma once
// The picture file dialogs and the picture writer of the plots.
//
// CGdiplusFileOpenDialog lists every format the picture library reads; CGdiplusFileSaveAsDialog
// every format it writes, the caller's default format first, and after OK gives the path and
// the key of the encoder that the file name chose. CWebImageDC_new gives the pixel size of an
// exported picture and writes a drawn picture with an encoder, reporting a failed write.
//
// A plot's "Graphik speichern unter" runs:
//   CGdiplusFileSaveAsDialog dlg("*.gif", plotName + ".GIF", 0, view);
//   if (dlg.DoModal() != QDialog::Accepted) return;
//   QImage picture(CWebImageDC_new::GetImageSize(view, orientation), QImage::Format_RGB32);
//   ... draw the plot into it ...
//   CWebImageDC_new().SaveImage(picture, dlg.GetPathName(), dlg.SelectedEncoder());
#include <QFileDialog>
#include <QImage>
#include <QSize>
#include <QString>

#include <string>
#include <vector>

#include "core/picturefiles/ImageCodecs.h"
#include "core/general/PictureGeometry.h"

class QPaintDevice;

class CGdiplusFileDialog : public QFileDialog {
  Q_OBJECT
 public:
  // defaultExtension as "*.gif" or "gif"; flags are kept for callers of the old dialogs.
  CGdiplusFileDialog(bool open, const QString& defaultExtension, const QString& fileName,
                     int flags, QWidget* parent);

  // Builds the codec list and the filter, then runs the dialog: QDialog::Accepted or Rejected.
  int DoModal();
  QString GetPathName() const;
  const std::vector<CImageCodecInfo>& Codecs() const { return m_codecs; }
  // The filter text, fields separated by "|".
  const std::string& FilterText() const { return m_filter; }

 protected:
  virtual void LoadCodecList() = 0;
  virtual void BuildFilter() = 0;
  // Turns the filter text into the dialog's name filters (patterns in both cases).
  void ApplyFilter();

  std::vector<CImageCodecInfo> m_codecs;
  std::string m_filter;
  QString m_defaultExtension;
  QStringList m_nameFilters;
};

class CGdiplusFileOpenDialog : public CGdiplusFileDialog {
  Q_OBJECT
 public:
  CGdiplusFileOpenDialog(const QString& defaultExtension, const QString& fileName, int flags,
                         QWidget* parent)
      : CGdiplusFileDialog(true, defaultExtension, fileName, flags, parent) {}

 protected:
  void LoadCodecList() override;
  void BuildFilter() override;
};

class CGdiplusFileSaveAsDialog : public CGdiplusFileDialog {
  Q_OBJECT
 public:
  CGdiplusFileSaveAsDialog(const QString& defaultExtension, const QString& fileName, int flags,
                           QWidget* parent);

  // The key of the encoder the file name chose ("gif", "png", ...).
  const std::string& SelectedEncoder() const { return m_selectedEncoder; }
  // Selects a filter entry as the user would (0 = first).
  void SelectFilterIndex(int index);
  // The name typed is checked: true takes it, false keeps the dialog open.
  bool OnFileNameOK();

  void accept() override;

 protected:
  void LoadCodecList() override;
  void BuildFilter() override;

 private:
  void OnTypeChange();
  int m_filterIndex = 0;
  std::string m_selectedEncoder;
};

class CWebImageDC_new {
 public:
  // The pixel size of a picture of the default printer's paper on a device (orientation 1
  // portrait, 2 landscape): A4 without printer information.
  static QSize GetImageSize(const QPaintDevice* device, int orientation);
  // The default printer's paper as the paper-size rule takes it.
  static CPrinterPaper DefaultPrinterPaper();

  // Writes the picture with the encoder (JPEG quality 75, TIFF with LZW). A failure is shown
  // with the save message and gives false.
  bool SaveImage(const QImage& picture, const QString& path, const std::string& encoderKey);
  int Status() const { return m_status; }

 private:
  int m_status = 0;
};
