#pragma once
// The program's texts where they are written, for the catalogues and for
// the values they take: the one mark and the one way of filling one in, for
// the wire's fixed English messages and the owner's words alike. Needs no
// catalogue: the wire uses it too.

#include <initializer_list>
#include <string>

namespace tavrel {

// Marks a text for the catalogues where it is written (in a table, or as one
// of the wire's fixed messages, the key under which the catalogues keep the
// owner's words for it); it is looked up with Translate where it is shown.
// The catalogue tool reads this name as its mark.
constexpr const char* ForTranslation(const char* english) { return english; }

// Puts the values into a sentence, translated or not: "%s" takes the next
// value, "%2$s" the second, so that a language may reorder them; "%%" is a
// "%". "Error: Can not open %s" with "com1" is "Error: Can not open com1".
std::string FillIn(const std::string& sentence, std::initializer_list<std::string> values);

}  // namespace tavrel
