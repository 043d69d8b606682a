/*
 * Finds the help page for a window by class name. The search goes from the window outwards through
 * its parents, trying at each one the actual C++ class and then its Qt base classes against a
 * fixed table, and the first hit gives the topic. A second step turns the topic into a page beside
 * the main help file and falls back to that file when there is none. A window class missing from
 * the table takes the topic of a base class or of the window around it.
 */
#include "gui/shell/HelpTopics.h"

#include <cxxabi.h>

#include <QFileInfo>
#include <QMetaObject>
#include <QWidget>

#include <array>
#include <cstdlib>
#include <typeinfo>
#include <utility>

#include "gui/mixing/AbmischTabUser.h"

namespace {

// Window classes by the name they are declared with (without namespace) and their topic.
constexpr std::pair<const char*, const char*> kTopics[] = {
    {"CProjektView", "project"},       {"CSingleView", "project"},          {"CTextView", "project"},
    {"CProjektNeuDialog", "project"},  {"CProjektOptionen", "project"},     {"CFileList", "project"},
    {"CExtrem", "project"},            {"CReport", "project"},              {"CSubStatistik", "project"},
    {"CWatchIter", "project"},         {"CLuranDesc", "project"},           {"CLuranhea", "project"},
    {"CAboutDlg", "basics"},           {"CExtPropertySheet", "basics"},     {"CTestDialog", "basics"},
    {"CTinterView", "basics"},         {"COptionsDlg", "basics"},           {"CZoomLevelDlg", "basics"},
    {"CClassSNWindow", "counting"},    {"CClassInfo", "counting"},          {"CColl_top", "counting"},
    {"CIterTrend", "counting"},        {"CSchad_Zeit_Dia", "counting"},     {"CSchadmul_Dia", "counting"},
    {"CRSE_Dia", "counting"},          {"CInkrementDialog", "counting"},    {"CSingleOptionen", "counting"},
    {"CAnfang", "processing"},         {"CPeak_Vall", "processing"},        {"CIntegrate2Dialog", "processing"},
    {"CRampeDialog", "processing"},    {"CResamplingDlg", "processing"},    {"CProjektEinfueg", "processing"},
    {"CSingleEinfueg", "processing"},  {"CProjektStoerung", "processing"},  {"CBereich", "processing"},
    {"CPlotDialog", "timeplot"},       {"CTPScaleN", "timeplot"},           {"CReportTop", "timeplot"},
    {"C3DAnimationSetupDlg", "plots"},
    {"CMatDialog", "frequency"},       {"CKeepparam", "filetools"},         {"CFrfWindow", "iteration"},
    {"CWoehler", "counting"},          {"CClass_top", "counting"},           {"CClass_spec_top", "counting"},
    {"CKollektiv", "counting"},        {"CKollektiv_Berech", "counting"},   {"CMultiDia", "counting"},
    {"CMaxAmp", "counting"},           {"CLCRDlg", "counting"},             {"CRainEdit", "counting"},
    {"CProRaiView", "counting"},       {"CRainSView", "counting"},
    {"FIRFilterDialog", "processing"}, {"CFiltersiDialog", "processing"},   {"CResampleDialog", "processing"},
    {"CAppendDialog", "processing"},   {"CFunktionDialog", "processing"},   {"CStoerungDia", "processing"},
    {"CReduktionDialog", "processing"}, {"CRemove_MeanDialog", "processing"}, {"CShiftSignalDialog", "processing"},
    {"CEinfuegDialog", "processing"},  {"CCutFileDialog", "processing"},
    {"CTPlotView", "timeplot"},        {"CAutoplot", "timeplot"},           {"CWordKalib", "timeplot"},
    {"CWordAusgabeDia", "timeplot"},   {"CZoomView", "timeplot"},
    {"C1DimView", "plots"},            {"C3DimView", "plots"},              {"CMatrixView", "plots"},
    {"CWaterView", "plots"},
    {"CPower", "frequency"},           {"COrdercut", "frequency"},          {"COrdget", "frequency"},
    {"CWATER", "frequency"},           {"CMatrixDisplay", "frequency"},     {"CProFrqView", "frequency"},
    {"CMatrixValue", "frequency"},
    {"CFormelEditorDlg", "formula"},   {"CKonvertierungDlg", "formula"},
    {"CDatKonvDialog", "filetools"},   {"CTextConvDialog", "filetools"},    {"CHeaderEditDialog", "filetools"},
    {"CHeaderGenDialog", "filetools"}, {"CDumpData", "filetools"},          {"CDumpRPC", "filetools"},
    {"CDelete", "filetools"},          {"CGPS_CONVERT", "filetools"},       {"CChangeHeaderOrdDialog", "filetools"},
    {"CExchangeHeaderDia", "filetools"},
    {"CWerkstoffdatenbank", "material"}, {"CDialogWerkstoffklasse", "material"},
    {"CDialogTypCode", "material"},    {"CDialogBeanspruchungsart", "material"}, {"CApproxDia", "timeplot"},
    {"CTestdrawView", "charts"},       {"CGraphDlg", "charts"},             {"CFreqRatingDlg", "charts"},
    {"CMacroPlay", "macros"},          {"CMacroEdit", "macros"},            {"CMacroAdd", "macros"},
    {"CComp_Plot", "macros"},
    {"CAbmischungKolvarGroupDlg", "results"},
    {"CAbmischDialog", "mixing"},      {"CAbmischTab", "mixing"},           {"CFileCompareTabDlg", "mixing"},
    {"CFileCompareBewertungSetting", "mixing"},
    {"CFlexDauer", "rig"},             {"CFlexDauerView", "rig"},           {"CFlexNewDialog", "rig"},
    {"CFlextest", "rig"},
    {"CErsatzKrDlg", "forces"},        {"CEK_RelFehlDlg", "forces"},        {"CEKMatrixEdit", "forces"},
    {"CVI_Dialog", "iteration"},       {"CVI_Einstellungen", "iteration"},  {"CVI_white_noise", "iteration"},
    {"CFRF", "iteration"},             {"CFirstDrive", "iteration"},        {"CIteration", "iteration"},
    {"CGaindef", "iteration"},         {"CChanSelReq", "iteration"},
};

// Looks up a class name after cutting everything up to its last colon: "kvgui::CPower" becomes
// "CPower" and gives "frequency". A name without a colon is used whole. The comparison is exact,
// including case, and an unknown or empty name gives an empty topic.
QString NamedTopic(QString name) {
  if (const int colon = name.lastIndexOf(':'); colon >= 0) name = name.mid(colon + 1);
  for (const auto& [cls, topic] : kTopics)
    if (name == QLatin1String(cls)) return QString::fromLatin1(topic);
  return {};
}

// The window's own class first: a class declared without Q_OBJECT (the S-N curve dialog) shows
// only its base in the meta-object; then its bases.
QString ClassTopic(const QWidget* w) {
  int status = 0;
  // QWidget is polymorphic, so typeid on the dereferenced pointer names the object's real class,
  // not the static type. The result is a mangled name that has to be made readable before it can
  // match the table.
  char* name = abi::__cxa_demangle(typeid(*w).name(), nullptr, nullptr, &status);
  const QString own = status == 0 && name ? QString::fromLatin1(name) : QString();
  // The demangler allocates its buffer with malloc, so it must be released with free, and only
  // after the text has been copied. After a failure the pointer is null, which free accepts.
  std::free(name);
  if (QString topic = NamedTopic(own); !topic.isEmpty()) return topic;
  // Starts at the widget's own meta-object and ends after QObject, which has no superclass. The
  // nearest base with an entry wins, so a derived window can have a topic different from its
  // base's.
  for (const QMetaObject* meta = w->metaObject(); meta; meta = meta->superClass())
    if (QString topic = NamedTopic(QString::fromLatin1(meta->className())); !topic.isEmpty()) return topic;
  return {};
}

}  // namespace

// A button inside the power spectrum dialog has no entry itself, so the loop climbs until it
// reaches CPower and returns "frequency". A null widget skips the loop and gives an empty topic.
QString HelpTopicOf(const QWidget* w) {
  for (; w; w = w->parentWidget()) {
    // The two user pages of the load-mixing window share a class; the results-file page has a
    // page of its own.
    if (const auto* page = qobject_cast<const CAbmischTab_User*>(w))
      return page->isResultsFilePage() ? QStringLiteral("results") : QStringLiteral("mixing");
    const QString topic = ClassTopic(w);
    if (!topic.isEmpty()) return topic;
  }
  return {};
}

// With "/opt/help/index.html", the topic "macros" and English, the page sought is
// "/opt/help/en/macros.html". An empty topic returns the help file at once.
QString HelpPageFor(const QString& helpFile, const QString& topic, bool english) {
  if (topic.isEmpty()) return helpFile;
  const QFileInfo page(QFileInfo(helpFile).absoluteDir(),
                       (english ? QStringLiteral("en/") : QStringLiteral("de/")) + topic + QStringLiteral(".html"));
  // A found page is returned as an absolute path, but the fallback is the help file exactly as it
  // was passed in, which may be relative or empty.
  return page.exists() ? page.absoluteFilePath() : helpFile;
}
