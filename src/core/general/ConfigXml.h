#pragma once
// XML configuration files: the common header every settings file of the program starts with,
// and parsing or saving such a file with its error box.
//
// A writer calls WriteConfigXmlHeader on a new document, adds its module element below the
// returned "KOLVAR-Lab" element and calls SaveConfigXml. A reader calls LoadConfigXml, then
// CheckConfigXmlHeader with its module name. `report` stands for the window that owns the
// message boxes; null means no owner window (see each function for what is shown then).
#include <string>
#include <string_view>

#include "core/general/Filename.h"
#include "core/general/XXMLFile.h"

namespace kv {
class UserReport;
}

// `now` is the creation time written into the header (seconds since 1970; local time is
// shown); by default the process clock.
CXXMLFile::CElement* WriteConfigXmlHeader(CXXMLFile* document);
CXXMLFile::CElement* WriteConfigXmlHeader(CXXMLFile* document, long long now);

CXXMLFile::CElement* CheckConfigXmlHeader(CXXMLFile* document, std::string_view module,
                                          kv::UserReport* report);
bool LoadConfigXml(CXXMLFile* document, CFilename fileName, kv::UserReport* report);
bool SaveConfigXml(CXXMLFile* document, CFilename fileName, kv::UserReport* report);
