#pragma once
// How the dialogs read numbers out of their edit fields and check them: the whole text must be
// the number (white space around it is allowed), and a failure gives the message the person
// sees, the dialog framework's standard text with the limits filled in. Every dialog takes its
// fields in the same way, so these rules live here and are tested without a window.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Numbers of the framework's standard texts in the string table.
inline constexpr int kIdParseInt = 61712;         // "Enter an integer."
inline constexpr int kIdParseReal = 61713;        // "Enter a number."
inline constexpr int kIdParseIntRange = 61714;    // "Enter an integer between %1 and %2."
inline constexpr int kIdParseRealRange = 61715;   // "Enter a number between %1 and %2."
inline constexpr int kIdParseStringSize = 61716;  // "Enter no more than %1 characters."
inline constexpr int kIdParseRadioButton = 61717; // "Please select a button."
inline constexpr int kIdParseByte = 61718;        // "Enter an integer between 0 and 255."
inline constexpr int kIdParseUInt = 61719;        // "Enter a positive integer."

// Significant digits a float or double field shows and its range message uses.
inline constexpr int kFloatFieldDigits = 6;
inline constexpr int kDoubleFieldDigits = 15;

// A value read from a field, or the message that refuses the text.
template <class T>
struct FieldValue {
  std::optional<T> value;
  std::string message;
  explicit operator bool() const { return value.has_value(); }
};

FieldValue<int> ReadIntField(std::string_view text);
FieldValue<std::uint32_t> ReadUIntField(std::string_view text);
FieldValue<double> ReadRealField(std::string_view text);

// The range check after a successful read; "" when the value lies in [lo, hi].
std::string CheckIntRange(long long value, long long lo, long long hi);
std::string CheckUIntRange(std::uint32_t value, std::uint32_t lo, std::uint32_t hi);
std::string CheckRealRange(double value, double lo, double hi, int digits);

// How a field shows a floating-point value ("%.*g").
std::string FieldText(double value, int digits);
std::string FieldText(long long value);

// A string-table text with %1 and %2 replaced.
std::string FormatFieldMessage(int id, std::string_view a1 = {}, std::string_view a2 = {});
