#include "core/krs/KrsResults.h"

namespace kv::krs {

std::shared_ptr<Hdf5File> CKrsResultsCImpl::fileOf(const KrsSharedFile& shared,
                                                   const std::string& path) {
  if (shared.file) return shared.file;
  // The path is held with other flags: a file object that did not open (no file is touched).
  return std::make_shared<Hdf5File>(path + "\n", false, false);
}

CKrsResultsCImpl::CKrsResultsCImpl(const std::string& path, bool write, bool create)
    : m_(path, write, create),
      m_file(fileOf(m_, path)),
      m_critical(m_file),
      m_detailed(m_file),
      m_info(m_file) {
  if (!m_.usable()) {
    m_error = 1;
    m_why = m_.status.text;
  }
}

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
  return st.code != 0 ? failed(st) : n;
}

bool CKrsResultsCImpl::hasResults() { return m_file->pathExists("/Results/"); }

int CKrsResultsCImpl::getMaterialCount() { return layout::materialCount(*m_file); }

}  // namespace kv::krs
