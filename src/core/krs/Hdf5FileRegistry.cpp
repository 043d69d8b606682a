/*
 * Opens HDF5 results files and hands users that open a path with the same flags one shared object.
 * Both registry entry points run through openIn, which looks at the other interface's map first,
 * then at its own, and only then builds a new file object; the maps hold weak pointers, so they
 * never keep a file open themselves. The file class wraps H5::H5File: flat number lists share one
 * pair of templates and variable-length lists another, and HDF5 failures leave them as exceptions.
 * List reads check a dataset's extents before they allocate. Writes create the dataset, so an
 * existing path has to be unlinked first.
 */
#include "core/krs/Hdf5FileRegistry.h"

#include "core/krs/Hdf5Probe.h"

namespace kv::krs {

namespace {

// The one open mode rule of both interfaces: without write read-only, write and create
// truncating, write alone read-write.
unsigned openMode(bool write, bool create) {
  if (!write) return H5F_ACC_RDONLY;
  return create ? H5F_ACC_TRUNC : H5F_ACC_RDWR;
}

// An entry whose last holder has gone stays in the map as an expired weak pointer, so finding the
// key is not enough: only a live object counts as held.
template <typename Map>
bool heldIn(const Map& map, const std::string& path) {
  auto it = map.find(path);
  return it != map.end() && !it->second.expired();
}

}  // namespace

// HDF5's own error printing goes off first, because failures are reported by exception here. The
// version and probe checks throw before m_file exists, so a refused construction leaves nothing to
// close.
Hdf5CppFile::Hdf5CppFile(std::string path, bool write, bool create)
    : m_readOnly(!write), m_create(create), m_path(std::move(path)) {
  H5::Exception::dontPrint();
  if (!checkHdf5Version()) throw H5::FileIException("Hdf5CppFile", "HDF5 library older than 1.8.7");
  // An existing file's bytes reach HDF5's parser here: read whole in a child first (Hdf5Probe.h).
  if (!create && !Hdf5FileIsSafeToOpen(m_path))
    throw H5::FileIException("Hdf5CppFile", "the file could not be read safely: " + m_path);
  // With the strong degree, closing the file also closes the datasets and groups still open in it.
  // Under a weaker degree a leftover handle could keep the file open, or make the close fail.
  H5::FileAccPropList access;
  access.setFcloseDegree(H5F_CLOSE_STRONG);
  m_file = std::make_unique<H5::H5File>(m_path, openMode(write, create),
                                        H5::FileCreatPropList::DEFAULT, access);
}

Hdf5CppFile::~Hdf5CppFile() { close(); }

// May run more than once: the destructor calls it again after an explicit close, finds m_file null
// and has nothing left to close. HDF5 exceptions stop here because one that escaped from the
// destructor would end the program.
void Hdf5CppFile::close() {
  if (m_file) {
    try {
      m_file->close();
      // Reached only when the close succeeded, and only for a file opened for writing. It needs
      // m_path, which is therefore cleared last.
      if (!m_readOnly) Hdf5FileWrittenHere(m_path);
    } catch (const H5::Exception&) {
    }
    m_file.reset();
  }
  m_path.clear();
}

bool Hdf5CppFile::exists(const std::string& path) const {
  // After close() there is no file to ask, so the answer is false. unlinkIfExists and
  // setRootAttribute rely on this test and then do nothing on a closed file.
  if (!m_file) return false;
  return hdf5PathExists(m_file->getId(), path);
}

void Hdf5CppFile::unlinkIfExists(const std::string& path) {
  if (exists(path)) m_file->unlink(path);
}

bool Hdf5CppFile::setRootAttribute(const char* name, const char* value) {
  if (!exists("/")) return false;
  H5::Group root = m_file->openGroup("/");
  setStringAttribute(root, name, value);
  return true;
}

Hdf5Dims Hdf5CppFile::getDims(const std::string& path) {
  Hdf5Dims dims;
  readDims(dims, m_file->openDataSet(path));
  return dims;
}

int Hdf5CppFile::readIntAt(const std::string& path, int index) {
  H5::DataSet ds = m_file->openDataSet(path);
  H5::DataSpace space = ds.getSpace();
  // Picks a single element in the file and pairs it with a memory space of one int, so the rest of
  // the list is not loaded. An index of 4 reads the fifth element.
  hsize_t start = static_cast<hsize_t>(index), one = 1;
  space.selectHyperslab(H5S_SELECT_SET, &one, &start);
  H5::DataSpace mem(1, &one);
  int v = 0;
  ds.read(&v, H5::PredType::NATIVE_INT, mem, space);
  return v;
}

// dims[0] becomes an allocation size only after checkedExtents has accepted the dataset for
// elements of sizeof(T) bytes. HDF5 converts the stored numbers to `type`, which must describe T
// exactly, as NATIVE_INT does for int; a wider type would overrun the buffer.
template <typename T>
std::vector<T> Hdf5CppFile::readArray(const std::string& path, const H5::PredType& type) {
  H5::DataSet ds = m_file->openDataSet(path);
  std::vector<hsize_t> dims;
  if (!checkedExtents(ds.getId(), 1, sizeof(T), dims))
    throw H5::DataSetIException("readArray", path + " is not a usable list");
  std::vector<T> out(static_cast<std::size_t>(dims[0]));
  if (!out.empty()) ds.read(out.data(), type);
  return out;
}

std::vector<int> Hdf5CppFile::readIntArray(const std::string& path) {
  return readArray<int>(path, H5::PredType::NATIVE_INT);
}

std::vector<float> Hdf5CppFile::readFloatArray(const std::string& path) {
  return readArray<float>(path, H5::PredType::NATIVE_FLOAT);
}

// A count of 0 still creates the dataset, with extent zero, so a reader finds an empty list and
// not a missing path; `data` is not touched then. The fill value T{} is zero, so an element that
// was not written reads back as 0.
template <typename T>
void Hdf5CppFile::writeArray(const T* data, const std::string& path, hsize_t count,
                             const H5::PredType& type) {
  H5::DataSpace space(1, &count);
  H5::DSetCreatPropList props;
  const T fill{};
  props.setFillValue(type, &fill);
  H5::DataSet ds = m_file->createDataSet(path, type, space, props);
  if (count) ds.write(data, type);
}

void Hdf5CppFile::writeIntArray(const int* data, const std::string& path, hsize_t count) {
  writeArray(data, path, count, H5::PredType::NATIVE_INT);
}

void Hdf5CppFile::writeDoubleArray(const double* data, const std::string& path, hsize_t count) {
  writeArray(data, path, count, H5::PredType::NATIVE_DOUBLE);
}

// Every record arrives as an hvl_t: a length and a pointer to memory that HDF5 allocates during
// the read. The values are copied into vectors of their own before that memory is given back.
// Records of lengths 2 and 0 become a vector of two values and an empty one.
template <typename T>
std::vector<std::vector<T>> Hdf5CppFile::readVlen(const std::string& path,
                                                  const H5::PredType& type) {
  H5::DataSet ds = m_file->openDataSet(path);
  std::vector<hsize_t> dims;
  if (!checkedExtents(ds.getId(), 1, sizeof(hvl_t), dims))
    throw H5::DataSetIException("readVlenArray", path + " is not a usable list");
  H5::VarLenType mem(&type);
  std::vector<hvl_t> recs(static_cast<std::size_t>(dims[0]), hvl_t{0, nullptr});
  std::vector<std::vector<T>> out(recs.size());
  if (recs.empty()) return out;
  // The lengths are the file's word: bounded by its size before they are read.
  const Hdf5VlenBudget budget(ds.getId());
  H5::DSetMemXferPropList xfer(budget.dxpl());
  ds.read(recs.data(), mem, H5::DataSpace::ALL, H5::DataSpace::ALL, xfer);
  for (std::size_t i = 0; i < recs.size(); ++i) {
    const T* p = static_cast<const T*>(recs[i].p);
    if (p) out[i].assign(p, p + recs[i].len);
  }
  H5::DataSpace space = ds.getSpace();
  // Takes the same transfer list as the read, since that list decides which allocator supplied the
  // records and so which one must free them. It has to follow the copy loop, as the pointers in
  // recs are dead afterwards.
  H5Dvlen_reclaim(mem.getId(), space.getId(), budget.dxpl(), recs.data());
  return out;
}

// The records point straight into the vectors of `data`, without a copy. The const_cast is there
// because hvl_t has only a non-const pointer; the write merely reads through it.
template <typename T>
void Hdf5CppFile::writeVlen(const std::vector<std::vector<T>>& data, const std::string& path,
                            const H5::PredType& type) {
  hsize_t n = data.size();
  H5::DataSpace space(1, &n);
  H5::VarLenType vlen(&type);
  std::vector<hvl_t> recs(data.size());
  for (std::size_t i = 0; i < data.size(); ++i)
    recs[i] = hvl_t{data[i].size(), const_cast<T*>(data[i].data())};
  H5::DataSet ds = m_file->createDataSet(path, vlen, space);
  if (n) ds.write(recs.data(), vlen);
}

std::vector<std::vector<int>> Hdf5CppFile::readIntVlenArray(const std::string& path) {
  return readVlen<int>(path, H5::PredType::NATIVE_INT);
}

std::vector<std::vector<float>> Hdf5CppFile::readFloatVlenArray(const std::string& path) {
  return readVlen<float>(path, H5::PredType::NATIVE_FLOAT);
}

void Hdf5CppFile::writeIntVlenArray(const std::vector<std::vector<int>>& data,
                                    const std::string& path) {
  writeVlen(data, path, H5::PredType::NATIVE_INT);
}

void Hdf5CppFile::writeFloatVlenArray(const std::vector<std::vector<float>>& data,
                                      const std::string& path) {
  writeVlen(data, path, H5::PredType::NATIVE_FLOAT);
}

std::vector<std::string> Hdf5CppFile::readStringArray(const std::string& path) {
  H5::DataSet ds = m_file->openDataSet(path);
  std::vector<hsize_t> dims;
  H5::StrType type(H5::PredType::C_S1, H5T_VARIABLE);
  // The class is checked besides the extents because the read below treats each element as a char
  // pointer, which makes sense for text alone.
  if (!checkedExtents(ds.getId(), 1, sizeof(char*), dims) ||
      ds.getDataType().getClass() != H5T_STRING)
    throw H5::DataSetIException("readStringArray", path + " is not a list of texts");
  std::vector<char*> texts(static_cast<std::size_t>(dims[0]), nullptr);
  std::vector<std::string> out(texts.size());
  if (texts.empty()) return out;
  const Hdf5VlenBudget budget(ds.getId());
  H5::DSetMemXferPropList xfer(budget.dxpl());
  ds.read(texts.data(), type, H5::DataSpace::ALL, H5::DataSpace::ALL, xfer);
  // HDF5 owns these texts until the reclaim below, so they are copied first. A null pointer, as an
  // element never written can deliver, leaves an empty string.
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (texts[i]) out[i] = texts[i];
  H5::DataSpace space = ds.getSpace();
  H5Dvlen_reclaim(type.getId(), space.getId(), budget.dxpl(), texts.data());
  return out;
}

void Hdf5CppFile::writeStringArray(const std::vector<std::string>& data, const std::string& path) {
  hsize_t n = data.size();
  H5::DataSpace space(1, &n);
  H5::StrType type(H5::PredType::C_S1, H5T_VARIABLE);
  std::vector<const char*> texts;
  // Borrows the pointers from `data`, which outlives the write. The texts go out as C strings, so
  // one with an embedded zero byte ends there.
  for (const std::string& t : data) texts.push_back(t.c_str());
  H5::DataSet ds = m_file->createDataSet(path, type, space);
  if (n) ds.write(texts.data(), type);
}

// H5Aexists returns a negative number when the query itself fails; that counts as missing here.
bool attributeExists(const H5::H5Object& location, const std::string& name) {
  H5::Exception::dontPrint();
  return H5Aexists(location.getId(), name.c_str()) > 0;
}

void setIntAttribute(H5::H5Object& location, const std::string& name, int value) {
  // HDF5 refuses to create an attribute under a name already taken, so the old one goes first,
  // whatever its type was.
  if (attributeExists(location, name)) location.removeAttr(name);
  hsize_t one = 1;
  H5::Attribute a = location.createAttribute(name, H5::PredType::NATIVE_INT, H5::DataSpace(1, &one));
  a.write(H5::PredType::NATIVE_INT, &value);
}

void setStringAttribute(H5::H5Object& location, const std::string& name, const std::string& value) {
  if (attributeExists(location, name)) location.removeAttr(name);
  hsize_t one = 1;
  // The type is sized to the value, so "abc" gets three bytes. An empty value gets one zero byte,
  // since HDF5 has no string type of size zero.
  H5::StrType type(H5::PredType::C_S1, value.empty() ? 1 : value.size());
  H5::Attribute a = location.createAttribute(name, type, H5::DataSpace(1, &one));
  std::string bytes = value;
  bytes.resize(type.getSize(), '\0');
  a.write(type, bytes.data());
}

bool getStringAttribute(const H5::H5Object& location, const std::string& name, std::string& out) {
  return readStringAttribute(location.getId(), name.c_str(), out);
}

// A scalar dataset has rank 0 and no extents to fetch, so only the rank is set for it.
void readDims(Hdf5Dims& out, const H5::DataSet& dataset) {
  H5::DataSpace space = dataset.getSpace();
  const int rank = space.getSimpleExtentNdims();
  out.reserve(rank);
  if (rank > 0) space.getSimpleExtentDims(out.extents.data());
  out.rank = rank;
}

// --- registry ---------------------------------------------------------------------------------

// The one opening rule of both maps: a holder of the path in the other map, or of this map with
// other flags, refuses the open; an entry nobody holds any more is replaced.
template <typename File, typename Other, typename Same>
std::shared_ptr<File> openIn(std::map<std::string, std::weak_ptr<File>>& own,
                             std::map<std::string, std::weak_ptr<Other>>& other,
                             const std::string& path, bool write, bool create, Same sameFlags,
                             const char* otherName, std::string* error) {
  // Comes before the look into `own`, so a path held through the other interface is refused
  // whatever flags are asked for.
  if (heldIn(other, path)) {
    if (error) *error = path + " is open through the " + otherName + " interface";
    return nullptr;
  }
  // Nobody holds the path there at this point, so this can drop nothing but an expired entry.
  other.erase(path);
  // lock() tests and takes hold in one step, so the object cannot vanish before it is returned. A
  // second open with write and create gets the file as it stands: it is not truncated again.
  if (auto it = own.find(path); it != own.end()) {
    if (auto held = it->second.lock()) {
      if (sameFlags(*held)) return held;
      if (error) *error = path + " is open with other flags";
      return nullptr;
    }
  }
  // The map is written after the constructor has succeeded. If it throws, the exception passes on
  // and no entry is made for the failed file.
  auto file = std::make_shared<File>(path, write, create);
  own[path] = file;
  return file;
}

std::shared_ptr<Hdf5File> Hdf5FileRegistry::openFile(const std::string& path, bool write,
                                                     bool create, std::string* error) {
  return openIn(m_core, m_cpp, path, write, create,
                [&](const Hdf5File& f) { return f.isWrite() == write && f.isCreate() == create; },
                "object-oriented", error);
}

std::shared_ptr<Hdf5CppFile> Hdf5FileRegistry::openCppFile(const std::string& path, bool write,
                                                           bool create, std::string* error) {
  return openIn(m_cpp, m_core, path, write, create,
                [&](const Hdf5CppFile& f) {
                  return f.isReadOnly() == !write && f.isCreate() == create;
                },
                "core", error);
}

void Hdf5FileRegistry::closePath(const std::string& path) {
  m_core.erase(path);
  m_cpp.erase(path);
}

void Hdf5FileRegistry::closeAll() {
  m_core.clear();
  m_cpp.clear();
}

bool Hdf5FileRegistry::isHeld(const std::string& path) const {
  return heldIn(m_core, path) || heldIn(m_cpp, path);
}

// The registry lives until the program ends. Its destruction closes no file, as the maps own none.
Hdf5FileRegistry& fileRegistry() {
  static Hdf5FileRegistry registry;
  return registry;
}

}  // namespace kv::krs
