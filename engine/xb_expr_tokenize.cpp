/*
 * Scans the text left to right with a flag that alternates between reading one operand and reading
 * one operator, so every operator must be followed by an operand. Operands are parenthesised
 * groups, .T. and .F., calls (a name directly followed by a parenthesis), names looked up at once,
 * quoted texts, dates in braces and numbers. Operators come from two tables of written forms, each
 * with a precedence. A NOT at the start becomes its own token, while a NOT later on turns the rest
 * of the text into one group. Any malformed piece raises EXbExpression.
 */
#include <cctype>
#include <cstring>

#include "engine/xb_error.h"
#include "engine/xb_expr_handler.h"
#include "engine/xb_expr_scan.h"
#include "engine/xb_system.h"

// The compiler's first step: the text becomes a row of tokens, operands and operators in
// turn. Names of named values are resolved here.

namespace {

// One written form of an operator: its spelling, the opcode stored as the token's marker, and a
// precedence that runs from 2 for power to 8 for OR.
struct OperatorEntry {
    const char* written;
    TxbExpOpCode code;
    int precedence;
};

// Several spellings share an opcode, so "#", "<>" and "!=" all give NotEqual. A spelling must
// equal a whole run of operator characters, never just its start.
const OperatorEntry kSymbolOperators[] = {
    {"^", TxbExpOpCode::Power, 2},         {"**", TxbExpOpCode::Power, 2},
    {"*", TxbExpOpCode::Times, 3},         {"/", TxbExpOpCode::Divide, 3},
    {"+", TxbExpOpCode::Plus, 4},          {"-", TxbExpOpCode::Minus, 4},
    {"=", TxbExpOpCode::Equal, 5},         {"==", TxbExpOpCode::Equal, 5},
    {"#", TxbExpOpCode::NotEqual, 5},      {"<>", TxbExpOpCode::NotEqual, 5},
    {"!=", TxbExpOpCode::NotEqual, 5},     {">", TxbExpOpCode::Greater, 5},
    {"<", TxbExpOpCode::Less, 5},          {">=", TxbExpOpCode::GreaterEqual, 5},
    {"=>", TxbExpOpCode::GreaterEqual, 5}, {"<=", TxbExpOpCode::LessEqual, 5},
    {"=<", TxbExpOpCode::LessEqual, 5},    {"$", TxbExpOpCode::InString, 5},
};

// Compared after upper-casing, so "and", "AND" and ".And." all match.
const OperatorEntry kWordOperators[] = {
    {"EQ", TxbExpOpCode::Equal, 5},        {"NE", TxbExpOpCode::NotEqual, 5},
    {"GT", TxbExpOpCode::Greater, 5},      {"LT", TxbExpOpCode::Less, 5},
    {"GE", TxbExpOpCode::GreaterEqual, 5}, {"LE", TxbExpOpCode::LessEqual, 5},
    {"AND", TxbExpOpCode::And, 7},         {"OR", TxbExpOpCode::Or, 8},
};

// The casts to unsigned char keep bytes above 127 from reaching the <cctype> functions as negative
// values.
bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool isNameStart(char c) { return isLetter(c) || c == '_'; }
bool isNameChar(char c) { return isNameStart(c) || std::isdigit(static_cast<unsigned char>(c)); }

// End of the run of name characters starting at `pos`.
size_t nameEnd(const std::string& t, size_t pos) {
    while (pos < t.size() && isNameChar(t[pos])) ++pos;
    return pos;
}

// End of ".WORD." starting at a period, or npos.
size_t dottedWordEnd(const std::string& t, size_t pos) {
    // Example: at ".AND. B" this gives pos+5, while ".." (no letters) and ".T" (no closing period)
    // give npos.
    if (pos >= t.size() || t[pos] != '.') return std::string::npos;
    size_t end = pos + 1;
    while (end < t.size() && isLetter(t[end])) ++end;
    if (end == pos + 1 || end >= t.size() || t[end] != '.') return std::string::npos;
    return end + 1;
}

// Length of a prefix NOT at `pos` ("!", NOT followed by more text, .NOT.), or 0.
size_t prefixNotLength(const std::string& t, size_t pos) {
    if (t[pos] == '!') return 1;
    // NOT must be exactly three name characters with more text after them: "NOT X" gives 3, while
    // "NOTE" or a trailing bare "NOT" give 0 and are later read as names.
    if (isNameStart(t[pos])) {
        size_t end = nameEnd(t, pos);
        if (end - pos == 3 && end < t.size() && xbUpperCase(t.substr(pos, 3)) == "NOT") return 3;
        return 0;
    }
    size_t end = dottedWordEnd(t, pos);
    // Upper-cased before comparing, and exactly five characters long, so ".not." counts and
    // ".NOTX." does not.
    if (end != std::string::npos && end - pos == 5 && xbUpperCase(t.substr(pos, 5)) == ".NOT.")
        return 5;
    return 0;
}

TxbExpHandler::Token makeToken(uint8_t marker, std::string text, int precedence = 0) {
    TxbExpHandler::Token token;
    token.marker = marker;
    token.text = std::move(text);
    token.precedence = precedence;
    return token;
}

}  // namespace

// Returns the tokens in text order. expectOperand picks which branch reads next, and afterNot
// keeps the operand after a prefix NOT from being tested as a second NOT.
std::vector<TxbExpHandler::Token> TxbExpHandler::Tokenize(const std::string& text) {
    std::vector<Token> tokens;
    const size_t n = text.size();
    size_t pos = 0;
    bool expectOperand = true, afterNot = false;
    // Syntax errors report the handler's whole source, not the text being scanned here.
    auto syntaxError = [this]() { throw EXbExpression(XbMsg::SyntaxError, {source_}); };
    // Every byte up to 32 counts as a blank, not only the space. Blanks are skipped only after a
    // token.
    auto skipBlanks = [&]() {
        while (pos < n && static_cast<unsigned char>(text[pos]) <= 32) ++pos;
    };
    while (pos < n) {
        if (expectOperand) {
            if (!afterNot) {
                if (size_t len = prefixNotLength(text, pos)) {
                    // Only a NOT at the very start of this text becomes a token, with precedence
                    // 6.
                    if (tokens.empty()) {
                        tokens.push_back(
                            makeToken(static_cast<uint8_t>(TxbExpOpCode::Not), ".NOT.", 6));
                        pos += len;
                        afterNot = true;
                        skipBlanks();
                        // A NOT followed only by blanks, as in "! ", is a syntax error.
                        if (pos >= n) syntaxError();
                        continue;
                    }
                    // A NOT inside the (sub)expression makes the rest of it one group.
                    tokens.push_back(makeToken(kGroupMarker, text.substr(pos)));
                    // Example: "A AND NOT B OR C" gives A, AND and the group "NOT B OR C", whose
                    // text then starts with its NOT.
                    pos = n;
                    expectOperand = false;
                    continue;
                }
            }
            afterNot = false;
            const char c = text[pos];
            if (c == '(') {
                // xbMatchingParen gives the index of the matching ")". The group keeps only the
                // inside, so "(A+B)*C" yields the group "A+B".
                size_t close = xbMatchingParen(text, pos);
                if (close == std::string::npos) throw EXbExpression(XbMsg::MissingClosingParen, {});
                tokens.push_back(makeToken(kGroupMarker, text.substr(pos + 1, close - pos - 1)));
                pos = close + 1;
            } else if (c == '.') {
                // A literal runs to the next period and is upper-cased, so ".t." is accepted and
                // ".X." is an error. A number therefore cannot begin with a period.
                size_t close = text.find('.', pos + 1);
                if (close == std::string::npos)
                    throw EXbExpression(XbMsg::MissingClosingPeriod, {});
                std::string lit = xbUpperCase(text.substr(pos, close - pos + 1));
                if (lit != ".T." && lit != ".F.") throw EXbExpression(XbMsg::ExpectingLogical, {});
                tokens.push_back(makeToken(kLogicalMarker, lit));
                pos = close + 1;
            } else if (isNameStart(c)) {
                size_t end = nameEnd(text, pos);
                // Only a parenthesis right after the name makes a call. "F (X)" reads F as a name,
                // and the "(" then fails in operator position.
                if (end < n && text[end] == '(') {
                    size_t close = xbMatchingParen(text, end);
                    if (close == std::string::npos)
                        throw EXbExpression(XbMsg::MissingClosingParen, {});
                    Token call = makeToken(kCallMarker, text.substr(pos, end - pos));
                    // The call token keeps the name and the raw text between its parentheses.
                    call.arguments = text.substr(end + 1, close - end - 1);
                    tokens.push_back(std::move(call));
                    pos = close + 1;
                } else {
                    // Resolved at once; an unknown name may be qualified (JOB->HOLD, JOB.HOLD).
                    const std::string first = text.substr(pos, end - pos);
                    std::string name = first;
                    TxbUserDefFieldVar* var = lookupName(name);
                    // Qualified parts are joined with "." whichever separator was written, so
                    // "JOB->HOLD" is looked up as "JOB.HOLD". The loop stops at the first name
                    // that resolves.
                    while (!var && end < n) {
                        size_t next = end;
                        if (text.compare(end, 2, "->") == 0) {
                            next = end + 2;
                        } else if (text[end] == '.') {
                            next = end + 1;
                        } else {
                            break;
                        }
                        if (next >= n || !isNameStart(text[next])) break;
                        size_t partEnd = nameEnd(text, next);
                        name += "." + text.substr(next, partEnd - next);
                        end = partEnd;
                        var = lookupName(name);
                    }
                    // After a qualified try, a first part that is not this handler's own alias is
                    // reported as an unknown alias. Otherwise the plain name has no value.
                    if (!var && name != first && !namesOwnAlias(first))
                        throw EXbExpression(XbMsg::UnknownAlias, {first});
                    if (!var) throw EXbExpression(XbMsg::NoFunctionFor, {first});
                    Token token = makeToken(kNameMarker, name);
                    token.var = var;
                    tokens.push_back(std::move(token));
                    pos = end;
                }
            } else if (c == '"' || c == '\'' || c == '[' || c == '{') {
                // Quote, apostrophe and bracket give text, a brace gives a date; the token holds
                // only what lies inside the delimiters.
                size_t close = xbClosingDelimiter(text, pos);
                if (close == std::string::npos)
                    throw EXbExpression(XbMsg::MissingClosingLiteral, {std::string(1, c)});
                tokens.push_back(makeToken(c == '{' ? kDateMarker : kTextMarker,
                                           text.substr(pos + 1, close - pos - 1)));
                pos = close + 1;
            } else if (c == '+' || c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
                size_t end = pos + 1;
                // Digits and periods are taken without checking their order, so "1.2.3" is one
                // token.
                while (end < n &&
                       (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.'))
                    ++end;
                tokens.push_back(makeToken(kNumberMarker, text.substr(pos, end - pos)));
                pos = end;
            } else {
                syntaxError();
            }
            expectOperand = false;
        } else {
            const OperatorEntry* found = nullptr;
            size_t end = pos;
            // The run grows only over "*<=>" after its first character, so "!=" and "**" are one
            // run, while "=-" stops after "=".
            if (std::strchr("!#$*+-/<=>^", text[pos]) && text[pos] != 0) {
                end = pos + 1;
                while (end < n && text[end] != 0 && std::strchr("*<=>", text[end])) ++end;
                const std::string run = text.substr(pos, end - pos);
                // The whole run must equal one spelling: "=<>" matches none and is a syntax error.
                for (const auto& op : kSymbolOperators)
                    if (run == op.written) found = &op;
                if (end >= n) found = nullptr;  // an operator needs something after it
            } else {
                std::string word;
                // The dotted form, as ".OR.", takes the letters between the periods. A plain word
                // must have more text after it.
                if (text[pos] == '.') {
                    end = dottedWordEnd(text, pos);
                    if (end != std::string::npos) word = text.substr(pos + 1, end - pos - 2);
                } else if (isNameStart(text[pos])) {
                    end = nameEnd(text, pos);
                    if (end < n) word = text.substr(pos, end - pos);  // must not end the text
                }
                word = xbUpperCase(word);
                for (const auto& op : kWordOperators)
                    if (word == op.written) found = &op;
            }
            // A run or word that matched nothing, or was left empty, is a syntax error.
            if (!found) syntaxError();
            tokens.push_back(
                makeToken(static_cast<uint8_t>(found->code), found->written, found->precedence));
            pos = end;
            expectOperand = true;
        }
        skipBlanks();
    }
    // Empty text, or an operator followed only by blanks, ends with an operand still due.
    if (expectOperand) syntaxError();
    return tokens;
}
