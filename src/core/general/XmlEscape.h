#pragma once
// Text content as the XML writer escapes it (what would end the text or start markup), for
// the few XML texts written without the document model.
#include <string>
#include <string_view>

std::string EscapeXmlText(std::string_view s);
