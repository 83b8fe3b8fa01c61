#pragma once
// A catalogue's Plural-Forms, read and evaluated as GNU gettext does: how
// many forms a plural text has in the language, and the rule, a small C
// expression over n, that picks one of them for a number. French says
// "nplurals=2; plural=(n > 1);", Polish needs three forms:
// "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);".
//
// The rule is gettext's grammar, no more: n, decimal numbers, ! * / % + -
// < > <= >= == != && || ?: and parentheses, with C's precedence, evaluated
// in unsigned long (so 0 - 1 wraps, as it does in gettext).
//
// Everything here is constexpr so that the Windows build reads each
// catalogue's rule while compiling its table (cmake/po-to-table.cmake): a
// rule gettext would not take, or one that picks a form the catalogue does
// not have, stops the build there, the catalogue's name in the compiler's
// message, instead of picking wrong forms on the owner's screen. Read at run
// time, the same faults are a std::invalid_argument.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tavrel {

namespace plural_forms_detail {
// A fault's message at run time. Not constexpr on purpose: in the compiler,
// reaching this call is what stops the build, and the compiler's notes above
// its error show Read's call (the catalogue, its rule) and Refuse's (why).
[[noreturn]] inline void ThrowUnreadable(std::string_view catalogue, std::string_view text, std::size_t at,
                                         const char* why) {
    throw std::invalid_argument(std::string(catalogue) + ": Plural-Forms \"" + std::string(text) + "\": " + why +
                                (at < text.size() ? " at \"" + std::string(text.substr(at)) + "\"" : ""));
}
}  // namespace plural_forms_detail

class PluralForms {
public:
    // `text` is the header's Plural-Forms value, "nplurals=N; plural=RULE;";
    // `catalogue` names where it comes from, for the message of a fault.
    static constexpr PluralForms Read(std::string_view catalogue, std::string_view text);

    // How many forms a plural text has in the language (nplurals).
    constexpr unsigned long Count() const { return count_; }

    // The form that fits n, from 0. Where the rule has no answer (a division
    // by zero past the n checked when it was read) it is the first form, as
    // gettext takes the first for a value out of range.
    constexpr unsigned long Form(unsigned long n) const {
        unsigned long form = 0;
        return Evaluate(root_, n, form) && form < count_ ? form : 0;
    }

    // Read checks the rule for every n up to here, as msgfmt --check does.
    static constexpr unsigned long kCheckedUpTo = 1000;
    // Enough for every rule gettext's documentation lists; the longest,
    // Arabic's, has 36 parts.
    static constexpr int kMostParts = 64;

private:
    enum class Op : unsigned char {
        Number, N, Not,
        Multiply, Divide, Remainder, Add, Subtract,
        Less, Greater, LessOrEqual, GreaterOrEqual, Equal, NotEqual,
        And, Or, Choose,
    };
    struct Part {
        Op op = Op::Number;
        unsigned long number = 0;
        int left = 0, middle = 0, right = 0;  // operands, as indices into parts_
    };
    class Parser;

    constexpr PluralForms() = default;

    // False where the rule divides by zero for n.
    constexpr bool Evaluate(int at, unsigned long n, unsigned long& value) const;

    Part parts_[kMostParts] = {};
    int size_ = 0;
    int root_ = 0;
    unsigned long count_ = 0;
};

// Recursive descent, one function a precedence level, lowest first: the
// grammar is small and fixed, and a hand-written parser is one that runs
// inside the compiler (constexpr) and needs nothing beyond the standard
// library in the cross build.
class PluralForms::Parser {
public:
    constexpr Parser(std::string_view catalogue, std::string_view text, PluralForms& forms)
        : catalogue_(catalogue), text_(text), forms_(forms) {}

    constexpr void Read() {
        const std::size_t counted = text_.find("nplurals=");
        if (counted == std::string_view::npos) Refuse("there is no nplurals=");
        at_ = counted + 9;
        while (at_ < text_.size() && IsSpace(text_[at_])) ++at_;
        forms_.count_ = Number("nplurals= must be followed by a number");
        if (forms_.count_ == 0) Refuse("nplurals must be at least 1");

        const std::size_t rule = text_.find("plural=");
        if (rule == std::string_view::npos) Refuse("there is no plural=");
        at_ = rule + 7;
        forms_.root_ = Choice(0);
        SkipBlanks();
        if (at_ < text_.size() && text_[at_] != ';' && text_[at_] != '\n') Refuse("the rule ends before this");

        for (unsigned long n = 0; n <= kCheckedUpTo; ++n) {
            unsigned long form = 0;
            at_ = std::string_view::npos;
            if (!forms_.Evaluate(forms_.root_, n, form)) Refuse("the rule divides by zero for an n up to 1000");
            if (form >= forms_.count_) Refuse("the rule picks a form past nplurals for an n up to 1000");
        }
    }

private:
    // In the compiler this is where a fault stops the build: its message is
    // in the call the compiler shows, the catalogue in Read's call above it.
    constexpr void Refuse(const char* why) const {
        if (why != nullptr) plural_forms_detail::ThrowUnreadable(catalogue_, text_, at_, why);
    }

    static constexpr bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

    // gettext skips spaces and tabs between the parts of a rule.
    constexpr void SkipBlanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
    }

    constexpr bool Take(std::string_view token) {
        SkipBlanks();
        if (text_.substr(at_, token.size()) != token) return false;
        at_ += token.size();
        return true;
    }

    constexpr unsigned long Number(const char* whyNot) {
        if (at_ >= text_.size() || text_[at_] < '0' || text_[at_] > '9') Refuse(whyNot);
        unsigned long value = 0;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
            const unsigned long digit = static_cast<unsigned long>(text_[at_] - '0');
            if (value > (static_cast<unsigned long>(-1) - digit) / 10) Refuse("a number too large");
            value = value * 10 + digit;
            ++at_;
        }
        return value;
    }

    constexpr int Add(Op op, int left = 0, int middle = 0, int right = 0, unsigned long number = 0) {
        if (forms_.size_ == kMostParts) Refuse("the rule is too long");
        forms_.parts_[forms_.size_] = Part{op, number, left, middle, right};
        return forms_.size_++;
    }

    // cond ? a : b, the lowest level, and right to left: a ? b : c ? d : e
    // is a ? b : (c ? d : e).
    constexpr int Choice(int depth) {
        if (depth > 32) Refuse("the rule is nested too deeply");
        const int condition = Binary(0, depth);
        if (!Take("?")) return condition;
        const int chosen = Choice(depth + 1);
        if (!Take(":")) Refuse("a ':' must follow the '?' part");
        return Add(Op::Choose, condition, chosen, Choice(depth + 1));
    }

    // The binary operators by level, lowest first; each level is left to
    // right. A two-letter token stands before the one-letter token it starts
    // with.
    struct Operator {
        int level;
        std::string_view token;
        Op op;
    };
    static constexpr int kLevels = 6;
    static constexpr Operator kOperators[] = {
        {0, "||", Op::Or},       {1, "&&", Op::And},          {2, "==", Op::Equal},
        {2, "!=", Op::NotEqual}, {3, "<=", Op::LessOrEqual},  {3, ">=", Op::GreaterOrEqual},
        {3, "<", Op::Less},      {3, ">", Op::Greater},       {4, "+", Op::Add},
        {4, "-", Op::Subtract},  {5, "*", Op::Multiply},      {5, "/", Op::Divide},
        {5, "%", Op::Remainder},
    };

    constexpr int Binary(int level, int depth) {
        if (level == kLevels) return Unary(depth);
        int left = Binary(level + 1, depth);
        for (bool more = true; more;) {
            more = false;
            for (const Operator& o : kOperators) {
                // "||" is not two "|", nor is "!=" a "!" (which only starts an operand).
                if (o.level == level && Take(o.token)) {
                    left = Add(o.op, left, 0, Binary(level + 1, depth));
                    more = true;
                    break;
                }
            }
        }
        return left;
    }

    constexpr int Unary(int depth) {
        SkipBlanks();
        if (text_.substr(at_, 1) == "!" && text_.substr(at_, 2) != "!=") {
            ++at_;
            if (depth > 32) Refuse("the rule is nested too deeply");
            return Add(Op::Not, Unary(depth + 1));
        }
        if (Take("n")) return Add(Op::N);
        if (Take("(")) {
            const int inside = Choice(depth + 1);
            if (!Take(")")) Refuse("a ')' is missing");
            return inside;
        }
        return Add(Op::Number, 0, 0, 0, Number("n, a number, '!' or '(' must stand here"));
    }

    std::string_view catalogue_;
    std::string_view text_;
    PluralForms& forms_;
    std::size_t at_ = 0;
};

constexpr PluralForms PluralForms::Read(std::string_view catalogue, std::string_view text) {
    PluralForms forms;
    Parser(catalogue, text, forms).Read();
    return forms;
}

constexpr bool PluralForms::Evaluate(int at, unsigned long n, unsigned long& value) const {
    const Part& p = parts_[at];
    unsigned long left = 0;
    unsigned long right = 0;
    switch (p.op) {
        case Op::Number: value = p.number; return true;
        case Op::N: value = n; return true;
        case Op::Not:
            if (!Evaluate(p.left, n, left)) return false;
            value = !left;
            return true;
        case Op::Choose:
            if (!Evaluate(p.left, n, left)) return false;
            return Evaluate(left != 0 ? p.middle : p.right, n, value);
        case Op::And:
        case Op::Or:
            // Only as far as needed, as in C: "n == 0 || 10 / n > 2" is no
            // division by zero.
            if (!Evaluate(p.left, n, left)) return false;
            if ((left != 0) == (p.op == Op::Or)) {
                value = p.op == Op::Or;
                return true;
            }
            if (!Evaluate(p.right, n, right)) return false;
            value = right != 0;
            return true;
        default: break;
    }
    if (!Evaluate(p.left, n, left) || !Evaluate(p.right, n, right)) return false;
    switch (p.op) {
        case Op::Multiply: value = left * right; return true;
        case Op::Divide:
        case Op::Remainder:
            if (right == 0) return false;
            value = p.op == Op::Divide ? left / right : left % right;
            return true;
        case Op::Add: value = left + right; return true;
        case Op::Subtract: value = left - right; return true;
        case Op::Less: value = left < right; return true;
        case Op::Greater: value = left > right; return true;
        case Op::LessOrEqual: value = left <= right; return true;
        case Op::GreaterOrEqual: value = left >= right; return true;
        case Op::Equal: value = left == right; return true;
        case Op::NotEqual: value = left != right; return true;
        default: return false;
    }
}

}  // namespace tavrel
