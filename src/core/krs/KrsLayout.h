#pragma once
// The layout operations of the results files, written once over the typed HDF5 layer and used
// by the results-file object and by the interface implementations alike: the node groups and the
// finite-element structure ("/Structure": Nodes, Elements, Groups).
#include <string>
#include <vector>

#include "core/krs/Hdf5Access.h"

namespace kv::krs {

// Error codes of the results-file object.
enum KrsError : int {
  kKrsOk = 0,
  kKrsMissing = 1,        // opening the file failed, or a needed group or dataset is missing
  kKrsResultsGroup = 2,   // "/Results/" could not be created
  kKrsCreate = 4,         // a dataset could not be created
  kKrsReadFailed = 6,     // a read failed, or the file's contents are not consistent
  kKrsAnalysisGroup = 7300, // the analysis group's node or element list cannot be read
  kKrsMergeFitted = 11512 // the results were fitted by a merge
};

// One node group of the structure as readGroups lists it. A group without a NODES (or ELEMENTS)
// dataset has hasNodes (hasElements) false and an empty list.
struct KrsNodeGroup {
  int id = 0;
  std::string name;
  std::vector<int> nodes;
  std::vector<int> elements;
  bool hasNodes = false;
  bool hasElements = false;
};

// A member of "/Structure/Groups/" that could not be read as a node group, and why.
enum class KrsGroupFault {
  MemberName,     // the member's name is not a twelve-digit group id (or too long to read)
  DanglingLink,   // the member is a link to nothing
  NotAGroup,      // the member is no HDF5 group
  NameAttribute,  // its NAME is not a single text of at most 258 characters
  NotInts,        // its NODES or ELEMENTS is not a list of ints (`list` names which)
  OutOfRange,     // its NODES or ELEMENTS holds positions outside the structure
};
struct KrsSkippedGroup {
  std::string member;  // the member's name as far as it could be read
  KrsGroupFault fault = KrsGroupFault::MemberName;
  std::string list;    // "NODES" or "ELEMENTS" for the faults of a list
};

// The structure as the writers take it. Numbers are the caller's node numbers: nodeIndex[n - 1]
// is the one-based position of node n in the node arrays; element e has nodesPerElement[e] nodes
// from the one-based position connectivityStart[e] of connectivity on.
struct KrsStructureData {
  std::vector<double> x, y, z;
  std::vector<int> nodeLabels, nodeColors;
  std::vector<int> connectivity, nodeIndex;
  std::vector<int> nodesPerElement, connectivityStart;
  std::vector<int> elementLabels, elementTypes, propertyIds, elementColors, materialIds;
  std::vector<int> numCsysDef;  // optional, one per node; only the object-oriented writer keeps it
};

// The structure as the readers hand it out; element nodes are zero-based node positions.
struct KrsStructureRead {
  std::vector<float> x, y, z;
  std::vector<int> nodeLabels, nodeColors;
  std::vector<int> elementLabels, elementTypes, propertyIds, elementColors, materialIds;
  std::vector<std::vector<int>> elementNodes;
};

// Node groups as the results-file object writes them, packed one group after the other: group g
// has memberCounts[g] members, each a kind ('N' node, 'E' element, others skipped) and a number;
// nodeIndex[n - 1] (elementIndex) is the one-based position of number n, 0 for none.
struct KrsPackedGroups {
  std::vector<std::string> names;
  int nameLength = 0;  // NAME is stored with exactly this many bytes (cut or padded)
  std::vector<int> ids, memberCounts;
  std::string kinds;
  std::vector<int> numbers;
  std::vector<int> nodeIndex, elementIndex;
};

namespace layout {

// A failure of a layout operation: the owner's error code and what went wrong.
struct Status {
  int code = 0;
  std::string text;
  bool fail(int c, std::string t) {
    code = c;
    text = std::move(t);
    return false;
  }
};

std::string groupPath(int id);
// A whole int dataset; false when it is missing or not a one-dimensional list of ints.
bool readInts(Hdf5File& f, const std::string& path, std::vector<int>& out);
// Extent of a labels dataset, or -1 when the file has none (then positions are not bounded).
int labelCount(const Hdf5File& f, const char* path);
bool positionsInRange(const std::vector<int>& positions, int count);

// Every group under "/Structure/Groups/" in name order; `positions`: the NODES and ELEMENTS
// hold positions and must lie inside the structure. Without `skipped` one malformed member
// fails the whole read; with it, a malformed member is left out and listed there, and the
// others are read.
bool readNodeGroups(Hdf5File& f, std::vector<KrsNodeGroup>& groups, bool positions, Status& st,
                    std::vector<KrsSkippedGroup>* skipped = nullptr);

// Whether the caller's arrays agree (lengths, connectivity inside its array, every node named
// with a position); code 6 when not.
bool checkStructure(const KrsStructureData& data, Status& st);
// Per element its nodes as zero-based positions (the arrays must have passed checkStructure).
std::vector<std::vector<int>> elementPositions(const KrsStructureData& data);

// Replaces "/Structure" by the given nodes and elements (MERGETYP 4 on the group). Codes: 2 a
// group, 3 a dataspace, 4 a dataset could not be made, 6 the caller's arrays disagree.
bool writeStructure(Hdf5File& f, const KrsStructureData& data, Status& st);
bool readStructure(Hdf5File& f, KrsStructureRead& out, Status& st);

}  // namespace layout
}  // namespace kv::krs
