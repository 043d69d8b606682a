/*
 * Implements the slots that need more than a plain forward: picking the file, opening a second
 * file, turning layout statuses into return values and building the node map. Free layout
 * functions report through a local Status that goes to failed(), while calls on m_results go
 * through took(). Both ways end in m_error and m_why.
 */
#include "core/krs/KrsResults.h"

namespace kv::krs {

std::shared_ptr<Hdf5File> CKrsResultsCImpl::fileOf(const KrsSharedFile& shared,
                                                   const std::string& path) {
  if (shared.file) return shared.file;
  // The path is held with other flags: a file object that did not open (no file is touched).
  return std::make_shared<Hdf5File>(path + "\n", false, false);
}

// Members are initialised in the order the header declares them, so m_ is ready before fileOf
// reads it, and m_file is set before the four layouts are built on it.
CKrsResultsCImpl::CKrsResultsCImpl(const std::string& path, bool write, bool create)
    : m_(path, write, create),
      m_file(fileOf(m_, path)),
      m_critical(m_file),
      m_detailed(m_file),
      m_info(m_file),
      m_results(*m_file) {
  if (!m_.usable()) {
    m_error = 1;
    m_why = m_.status.text;
  }
}

// Returns 0 so that a slot can record the failure and give its own failure value in one
// expression.
int CKrsResultsCImpl::failed(const layout::Status& st) {
  m_error = st.code;
  m_why = st.text;
  return 0;
}

int CKrsResultsCImpl::readMaterial(int index, KrsMaterial& m) {
  layout::Status st;
  int params = 0;
  return layout::readMaterial(*m_file, index, m, true, params, st) ? 1 : failed(st);
}

int CKrsResultsCImpl::writeMaterial(int number, const KrsMaterial& m) {
  layout::Status st;
  return layout::writeMaterial(*m_file, number, m, true, st) ? 1 : failed(st);
}

int CKrsResultsCImpl::writeWeldSurvivalProbabilities(const float* values, unsigned count) {
  layout::Status st;
  return layout::writeWeldSurvivalProbabilities(*m_file, values, count, st) ? 1 : failed(st);
}

int CKrsResultsCImpl::readWeldSurvivalProbabilities(std::vector<float>& values) {
  layout::Status st;
  const int n = layout::readWeldSurvivalProbabilities(*m_file, values, st);
  // The status decides, not n, so a count of 0 without an error is passed on as a valid answer.
  return st.code != 0 ? failed(st) : n;
}

int CKrsResultsCImpl::readDamageForMerge(std::vector<float>& values, bool& notFitted) {
  bool fitted = false;
  const int r = took(m_results.readDamageForMerge(values, fitted));
  // The flag is not set to true anywhere here, so the caller must start with true to tell the two
  // cases apart.
  if (r == 1 && fitted) notFitted = false;
  return r;
}

namespace {

// The map knows analysed (1) and not (0): a filtered node (2) is not analysed.
void fillMap(const std::vector<int>& byNode, std::map<int, int>& analysed) {
  // The index becomes the key: {1, 0, 2} gives 0 -> 1, 1 -> 0 and 2 -> 0.
  for (std::size_t i = 0; i < byNode.size(); ++i)
    analysed[static_cast<int>(i)] = byNode[i] == 1 ? 1 : 0;
}

}  // namespace

int CKrsResultsCImpl::readAnalysedNodeMap(std::map<int, int>& analysed,
                                          std::vector<int>& positions, int& rows) {
  std::vector<int> byNode;
  if (took(m_results.readAnalysedFlagsByNode(byNode, positions, rows)) == 0) return 0;
  fillMap(byNode, analysed);
  return 1;
}

int CKrsResultsCImpl::readResultColumnByNodeWithMap(int set, int quantity, float factor,
                                                    std::vector<float>& values,
                                                    std::map<int, int>& analysed) {
  std::vector<int> byNode;
  // The returned value is not used, but the call still goes through took() so that a failure is
  // recorded.
  took(m_results.readResultColumnByNode(set, quantity, factor, values, byNode));
  fillMap(byNode, analysed);
  // Nothing read, or values without their node positions, is no success.
  return values.empty() || byNode.empty() ? 0 : 1;
}

bool CKrsResultsCImpl::copyStructureFrom(const std::string& path) {
  std::string why;
  std::shared_ptr<Hdf5File> other = fileRegistry().openFile(path, false, false, &why);
  if (!other) {
    failed({kKrsMissing, why.empty() ? "the results file " + path + " does not open" : why});
    return false;
  }
  return took(m_results.copyStructureFrom(*other));
}

bool CKrsResultsCImpl::hasResults() { return m_file->pathExists("/Results/"); }

int CKrsResultsCImpl::getMaterialCount() { return layout::materialCount(*m_file); }

}  // namespace kv::krs
