// Record filters to SQL (see filter_sql.h).
#include "platform/db/sql/filter_sql.h"

#include "platform/db/cursor/record.h"
#include "platform/errors.h"

namespace nm::db::detail {

namespace {

// One lexical unit of a filter: a Name's text is its spelling without brackets, a String's text is
// its contents with doubled quotes undone, and Number and Op keep the characters as written.
struct FilterToken {
    enum Kind { Name, String, Number, Op, Open, Close, End } kind;
    QString text;
};

// A recursive-descent parser with one token of lookahead in tok_. orExpr calls andExpr, which
// calls notExpr, which ends in comparison, so NOT binds tightest and AND binds before OR. Each
// comparison is written wrapped in parentheses, so the SQL keeps that grouping without further
// brackets.
class FilterParser {
public:
    FilterParser(const QString& text, const Schema& schema, const QString& table)
        : s_(text), schema_(schema), table_(table) {
        // Reads the first token so that every parse method finds its next token already in tok_.
        advance();
    }

    // An empty filter also fails, because comparison receives End instead of a Name. Trailing text
    // such as "fFLG = 1 2" parses "fFLG = 1" and then fails here on the leftover "2".
    SqlText run() {
        SqlText out;
        orExpr(out);
        if (tok_.kind != FilterToken::End) fail();
        return out;
    }

private:
    // Quotes the whole filter text and the table name, whichever token went wrong.
    [[noreturn]] void fail() const {
        throw nm::Error(QStringLiteral("テーブル %1 のフィルタ '%2' が正しくありません。").arg(table_, s_));
    }

    // Keywords are plain Name tokens, compared ignoring case, so "AND", "And" and "and" all match.
    bool isWord(const char* w) const {
        return tok_.kind == FilterToken::Name && tok_.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }

    // Skips blanks and then chooses the token kind from its first character; past the end it
    // yields End, which the parse methods check for.
    void advance() {
        while (i_ < s_.size() && s_[i_].isSpace()) ++i_;
        if (i_ >= s_.size()) {
            tok_ = {FilterToken::End, {}};
            return;
        }
        const QChar c = s_[i_];
        if (c == '(' || c == ')') {
            tok_ = {c == '(' ? FilterToken::Open : FilterToken::Close, QString(c)};
            ++i_;
        } else if (c == '\'' || c == '"') {
            QString text;
            qsizetype j = i_ + 1;
            for (;; ++j) {
                if (j >= s_.size()) fail();
                if (s_[j] == c) {
                    if (j + 1 < s_.size() && s_[j + 1] == c) {
                        text += c;
                        ++j;
                        continue;
                    }
                    break;
                }
                text += s_[j];
            }
            tok_ = {FilterToken::String, text};
            i_ = j + 1;
        } else if (c == '[') {
            // A bracketed name runs to the first ']' with no escape, so spaces are allowed inside
            // it.
            qsizetype end = s_.indexOf(']', i_);
            if (end < 0) fail();
            tok_ = {FilterToken::Name, s_.mid(i_ + 1, end - i_ - 1)};
            i_ = end + 1;
        } else if (c.isDigit() || ((c == '-' || c == '.') && i_ + 1 < s_.size() && s_[i_ + 1].isDigit())) {
            qsizetype j = i_ + 1;
            while (j < s_.size() && (s_[j].isDigit() || s_[j] == '.')) ++j;
            tok_ = {FilterToken::Number, s_.mid(i_, j - i_)};
            i_ = j;
        } else if (c == '<' || c == '>' || c == '=') {
            qsizetype j = i_ + 1;
            // Takes a following '=' ("<=", ">=") or, after '<', a '>' ("<>"); otherwise the
            // operator is one character.
            if (j < s_.size() && (s_[j] == '=' || (c == '<' && s_[j] == '>'))) ++j;
            tok_ = {FilterToken::Op, s_.mid(i_, j - i_)};
            i_ = j;
        } else if (c.isLetter() || c == '_' || c.unicode() >= 0x80) {
            qsizetype j = i_ + 1;
            while (j < s_.size() && (s_[j].isLetterOrNumber() || s_[j] == '_' || s_[j].unicode() >= 0x80)) ++j;
            tok_ = {FilterToken::Name, s_.mid(i_, j - i_)};
            i_ = j;
        } else {
            fail();
        }
    }

    void orExpr(SqlText& out) {
        andExpr(out);
        while (isWord("or")) {
            advance();
            out.add(" OR ");
            andExpr(out);
        }
    }

    void andExpr(SqlText& out) {
        notExpr(out);
        while (isWord("and")) {
            advance();
            out.add(" AND ");
            notExpr(out);
        }
    }

    // NOT may repeat ("not not x"). A "(" opens a full OR-expression that must be closed by ")".
    void notExpr(SqlText& out) {
        if (isWord("not")) {
            advance();
            out.add("NOT ");
            notExpr(out);
            return;
        }
        if (tok_.kind == FilterToken::Open) {
            advance();
            out.add("(");
            orExpr(out);
            if (tok_.kind != FilterToken::Close) fail();
            advance();
            out.add(")");
            return;
        }
        comparison(out);
    }

    void comparison(SqlText& out) {
        // A comparison must start with a field name, and the three keywords are refused there.
        if (tok_.kind != FilterToken::Name || isWord("and") || isWord("or") || isWord("not")) fail();
        const int f = schema_.fieldIndex(QStringView(tok_.text));
        if (f < 0)
            throw nm::Error(QStringLiteral("テーブル %1 にフィールド %2 がありません。").arg(table_, tok_.text));
        advance();
        if (tok_.kind != FilterToken::Op) fail();
        const QString op = tok_.text;
        advance();
        const FieldDef& def = schema_.field(f);
        const QByteArray column = schema_.plainColumn(f, false).expr;
        // A bare NULL word, in any case, tests for a blank field. Only "=" and "<>" are allowed
        // with it, so "fMei > NULL" fails.
        if (isWord("null")) {
            advance();
            if (op == "=") out.add("(" + column + " IS NULL)");
            else if (op == "<>") out.add("(" + column + " IS NOT NULL)");
            else fail();
            return;
        }
        if (tok_.kind != FilterToken::String && tok_.kind != FilterToken::Number) fail();
        QString text = tok_.text;
        advance();
        const bool isTextField = def.type == FieldType::Alpha || def.type == FieldType::Memo;
        // For example, fMei = 'Pipe*' on an Alpha field binds 4 and "Pipe" into (substr(col,1,?)
        // COLLATE CP932=?). The length counts UCS-4 code points, which is the same way SQLite's
        // substr counts characters.
        if (op == "=" && isTextField && text.endsWith('*')) {
            text.chop(1);
            out.add("(substr(" + schema_.column(f) + ",1,")
                .bind(static_cast<qint64>(text.toUcs4().size()))
                .add(") COLLATE CP932=")
                .bind(text)
                .add(")");
            return;
        }
        // Only the token's text is passed on, not its kind, so "fHatCD = 12" and "fHatCD = '12'"
        // bind the same value.
        const QVariant value = toStored(toCanonical(text, def, false), def.type);
        out.add("(" + column + " " + op.toLatin1() + " ").bind(value).add(")");
    }

    QString s_;
    const Schema& schema_;
    QString table_;
    qsizetype i_ = 0;
    FilterToken tok_{FilterToken::End, {}};
};

}  // namespace

// Builds a fresh parser for each filter; any rejection reaches the caller as nm::Error.
SqlText filterCondition(const QString& filter, const Schema& schema, const QString& tableName) {
    return FilterParser(filter, schema, tableName).run();
}

}  // namespace nm::db::detail
