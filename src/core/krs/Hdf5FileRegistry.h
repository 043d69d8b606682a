#pragma once
// The process-wide registry of open results files: one file object per path, handed to every
// user that opens the path with the same flags. Holders share the object; the file closes when
// the last holder lets go. A path held through one interface (or with some flags) cannot be
// opened through the other (or with other flags) until it is released: that is an error, where
// closing the file under its other holders would leave them with a dead object.
#include <H5Cpp.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/krs/Hdf5Access.h"

namespace kv::krs {

// One file opened through HDF5's object-oriented interface.
class Hdf5CppFile {
 public:
  // Throws H5::FileIException when the file does not open or cannot be created.
  Hdf5CppFile(std::string path, bool write, bool create);
  ~Hdf5CppFile();
  Hdf5CppFile(const Hdf5CppFile&) = delete;
  Hdf5CppFile& operator=(const Hdf5CppFile&) = delete;

  void close();
  H5::H5File* getFile() { return m_file.get(); }
  bool isReadOnly() const { return m_readOnly; }
  bool isCreate() const { return m_create; }
  const std::string& path() const { return m_path; }
  void flush(H5F_scope_t scope) { m_file->flush(scope); }
  // Throws when the group exists.
  H5::Group createGroup(const std::string& name) { return m_file->createGroup(name); }
  H5::Group openGroup(const std::string& name) { return m_file->openGroup(name); }
  // Existence of a path, following links; never throws, prints nothing.
  bool exists(const std::string& path) const;
  void unlinkIfExists(const std::string& path);
  bool setRootAttribute(const char* name, const char* value);
  Hdf5Dims getDims(const std::string& path);
  int readIntAt(const std::string& path, int index);
  std::vector<int> readIntArray(const std::string& path);
  std::vector<float> readFloatArray(const std::string& path);
  void writeIntArray(const int* data, const std::string& path, hsize_t count);
  void writeDoubleArray(const double* data, const std::string& path, hsize_t count);
  // Variable-length strings, one per element.
  std::vector<std::string> readStringArray(const std::string& path);
  void writeStringArray(const std::vector<std::string>& data, const std::string& path);
  // Variable-length sequences, one per element.
  std::vector<std::vector<int>> readIntVlenArray(const std::string& path);
  std::vector<std::vector<float>> readFloatVlenArray(const std::string& path);
  void writeIntVlenArray(const std::vector<std::vector<int>>& data, const std::string& path);
  void writeFloatVlenArray(const std::vector<std::vector<float>>& data, const std::string& path);

 private:
  template <typename T>
  std::vector<T> readArray(const std::string& path, const H5::PredType& type);
  template <typename T>
  std::vector<std::vector<T>> readVlen(const std::string& path, const H5::PredType& type);
  template <typename T>
  void writeVlen(const std::vector<std::vector<T>>& data, const std::string& path,
                 const H5::PredType& type);
  template <typename T>
  void writeArray(const T* data, const std::string& path, hsize_t count, const H5::PredType& type);

  bool m_readOnly;
  bool m_create;
  std::unique_ptr<H5::H5File> m_file;
  std::string m_path;
};

// Attribute routines of the object-oriented layer. The writers replace an existing attribute;
// getStringAttribute leaves `out` unchanged when the attribute is missing.
bool attributeExists(const H5::H5Object& location, const std::string& name);
void setIntAttribute(H5::H5Object& location, const std::string& name, int value);
void setStringAttribute(H5::H5Object& location, const std::string& name, const std::string& value);
bool getStringAttribute(const H5::H5Object& location, const std::string& name, std::string& out);
void readDims(Hdf5Dims& out, const H5::DataSet& dataset);

class Hdf5FileRegistry {
 public:
  // The shared core-interface file of `path`. A file that does not open is still handed out (its
  // error code says so). Null, with `error` set, when the path is held with other flags or
  // through the object-oriented interface.
  std::shared_ptr<Hdf5File> openFile(const std::string& path, bool write, bool create,
                                     std::string* error = nullptr);
  // The same for the object-oriented interface; passes on the HDF5 exception of a file that does
  // not open.
  std::shared_ptr<Hdf5CppFile> openCppFile(const std::string& path, bool write, bool create,
                                           std::string* error = nullptr);
  // Forgets the path: a later open makes a new object; the old one lives on with its holders and
  // closes with the last of them.
  void closePath(const std::string& path);
  void closeAll();
  // True while some holder keeps the path's object.
  bool isHeld(const std::string& path) const;

 private:
  std::map<std::string, std::weak_ptr<Hdf5File>> m_core;
  std::map<std::string, std::weak_ptr<Hdf5CppFile>> m_cpp;
};

// The process-wide registry, made on first use.
Hdf5FileRegistry& fileRegistry();

}  // namespace kv::krs
