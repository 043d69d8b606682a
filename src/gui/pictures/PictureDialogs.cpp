/*
 * Runs the picture open and save dialogs and writes exported pictures. Both dialogs load a codec
 * list, build a filter text from it and turn that text into Qt name filters, each step reading the
 * result of the one before. The open dialog does this in DoModal, the save dialog in its
 * constructor. The chosen type sets a provisional encoder, and on accept the file name decides the
 * final one, whose key SaveImage can take along with the path.
 */
#include "gui/pictures/PictureDialogs.h"

#include <QPageSize>
#include <QPaintDevice>
#include <QPrinterInfo>

#include "gui/pictures/PictureFile.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

CGdiplusFileDialog::CGdiplusFileDialog(bool open, const QString& defaultExtension,
                                       const QString& fileName, int /*flags*/, QWidget* parent)
    : QFileDialog(parent), m_defaultExtension(defaultExtension) {
  // The dialog's own widgets, so that the typed name can be checked before it is taken.
  setOption(QFileDialog::DontUseNativeDialog, true);
  setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (!fileName.isEmpty()) selectFile(fileName);
}

int CGdiplusFileDialog::DoModal() {
  // The save dialog has its lists from its construction, so that a caller may preselect.
  if (m_nameFilters.isEmpty()) {
    // LoadCodecList and BuildFilter are pure virtual in this class, so its constructor cannot call
    // them; the open dialog gets its lists here on the first call.
    LoadCodecList();
    BuildFilter();
    ApplyFilter();
  }
  return exec();
}

QString CGdiplusFileDialog::GetPathName() const {
  const QStringList files = selectedFiles();
  return files.isEmpty() ? QString() : files.front();
}

void CGdiplusFileDialog::ApplyFilter() {
  m_nameFilters.clear();
  // Fields come in pairs of label and patterns; a last field without a partner is ignored and an
  // empty label ends the list. The pair "GIF (*.gif)" and "*.gif" becomes "GIF (*.gif *.GIF)".
  const std::vector<std::string> fields = kv::split(m_filter, '|');
  for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
    if (fields[i].empty()) break;
    QString display = QString::fromStdString(fields[i]);
    if (const int paren = display.indexOf('('); paren > 0) display = display.left(paren).trimmed();
    QStringList patterns;
    for (const std::string& p : kv::split(fields[i + 1], ';'))
      patterns << QString::fromStdString(p) << QString::fromStdString(kv::toUpper(p));
    m_nameFilters << display + " (" + patterns.join(' ') + ")";
  }
  setNameFilters(m_nameFilters);
}

void CGdiplusFileOpenDialog::LoadCodecList() { m_codecs = PictureCodecs(false); }

void CGdiplusFileOpenDialog::BuildFilter() { m_filter = BuildOpenFilter(m_codecs); }

CGdiplusFileSaveAsDialog::CGdiplusFileSaveAsDialog(const QString& defaultExtension,
                                                   const QString& fileName, int flags,
                                                   QWidget* parent)
    : CGdiplusFileDialog(false, defaultExtension, fileName, flags, parent) {
  connect(this, &QFileDialog::filterSelected, this, [this](const QString& f) {
    // A filter text that is not in the list gives -1, which is raised to 0, the first entry.
    m_filterIndex = std::max(0, static_cast<int>(m_nameFilters.indexOf(f)));
    OnTypeChange();
  });
  // The lists are ready before the dialog is shown, so that a caller may select an entry.
  LoadCodecList();
  BuildFilter();
  ApplyFilter();
  OnTypeChange();
}

void CGdiplusFileSaveAsDialog::LoadCodecList() {
  m_codecs = PictureCodecs(true);
  // The order depends on the extension given to the constructor, so this must run before
  // OnTypeChange replaces m_defaultExtension with that of the current codec.
  OrderForDefaultExtension(m_codecs, m_defaultExtension.toStdString());
}

void CGdiplusFileSaveAsDialog::BuildFilter() { m_filter = BuildSaveFilter(m_codecs); }

void CGdiplusFileSaveAsDialog::SelectFilterIndex(int index) {
  if (index < 0 || index >= static_cast<int>(m_nameFilters.size())) return;
  selectNameFilter(m_nameFilters[index]);
  m_filterIndex = index;
  OnTypeChange();
}

void CGdiplusFileSaveAsDialog::OnTypeChange() {
  if (m_codecs.empty()) return;
  // An index past the last codec takes the last one: with 5 codecs, index 7 gives entry 4.
  const CImageCodecInfo& c =
      m_codecs[static_cast<std::size_t>(std::min<int>(m_filterIndex, int(m_codecs.size()) - 1))];
  m_defaultExtension = QString::fromStdString(c.defaultExtension);
  setDefaultSuffix(m_defaultExtension);
  m_selectedEncoder = c.key;
}

bool CGdiplusFileSaveAsDialog::OnFileNameOK() {
  const QStringList typed = selectedFiles();
  const std::string name = typed.isEmpty() ? std::string() : typed.front().toStdString();
  // The encoder found for the name replaces the one set by the chosen type. A negative index means
  // that no codec fits, and m_selectedEncoder then stays as it was.
  const int i = CodecForFileName(m_codecs, name, m_defaultExtension.toStdString());
  if (i < 0) return false;
  m_selectedEncoder = m_codecs[static_cast<std::size_t>(i)].key;
  return true;
}

void CGdiplusFileSaveAsDialog::accept() {
  if (!OnFileNameOK()) return;  // an extension no encoder knows keeps the dialog open
  QFileDialog::accept();
}

CPrinterPaper CWebImageDC_new::DefaultPrinterPaper() {
  CPrinterPaper paper;
  const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
  if (printer.isNull()) return paper;
  const QPageSize size = printer.defaultPageSize();
  if (!size.isValid()) return paper;
  paper.known = true;
  const QSizeF mm = size.size(QPageSize::Millimeter);
  // The shorter side counts as the width, so a page defined in landscape comes out upright. A4
  // with 210 x 297 mm gives 2100 and 2970.
  paper.widthTenthMm = static_cast<int>(std::lround(std::min(mm.width(), mm.height()) * 10));
  paper.lengthTenthMm = static_cast<int>(std::lround(std::max(mm.width(), mm.height()) * 10));
  paper.paperCode = size.id() == QPageSize::A4 ? 9 : size.id() == QPageSize::A3 ? 8 : 0;
  return paper;
}

QSize CWebImageDC_new::GetImageSize(const QPaintDevice* device, int orientation) {
  CSizeI paper = GetPaperSize(DefaultPrinterPaper(), 1);
  if (orientation == 2 && paper.cx < paper.cy) std::swap(paper.cx, paper.cy);
  // 254 mm over ten times the dots per inch: the device's millimetres per pixel, exactly.
  const int dpiX = device ? device->logicalDpiX() : 96, dpiY = device ? device->logicalDpiY() : 96;
  // At 96 dots per inch 254 mm are 960 pixels, so a side of 210 mm comes to about 794.
  const CSizeI px = ImageSizeForPaper(paper, {254, 254, dpiX * 10, dpiY * 10});
  return {static_cast<int>(px.cx), static_cast<int>(px.cy)};
}

bool CWebImageDC_new::SaveImage(const QImage& picture, const QString& path,
                                const std::string& encoderKey) {
  QImageEncoder encoder(path);
  // The encoder the dialog chose wins over the one the name would choose.
  if (!encoderKey.empty()) encoder = QImageEncoder::ForFormat(encoderKey);
  // No property items are passed, so no text tags are added. An encoderKey that matches no encoder
  // also shows up here, as a failed status.
  m_status = encoder.Save(picture, {}, path);
  if (m_status == kPictureOk) return true;
  // With the picture's file: the status alone does not say which file failed.
  std::string text = kv::format(kv::LoadString(131).c_str(), m_status, encoder.systemError) + "\n" + path.toStdString();
  if (!encoder.detail.isEmpty()) text += "\n" + encoder.detail.toStdString();
  kv::userReport().show(text, kv::LoadString(129), kv::MsgIcon::Error);
  return false;
}
