// Paradox SQL to SQLite (see sql_translate.h).
#include "platform/db/sql/sql_translate.h"

#include "platform/errors.h"

#include <QHash>

namespace nm::db::detail {

namespace {

// Quoted is a "double-quoted" identifier and String is a 'single-quoted' literal. Comments and
// runs of blanks both become Space tokens.
struct SqlToken {
    enum Kind { Word, Quoted, String, Number, Punct, Space } kind;
    QString text;  // as written (Quoted: without the quotes, unescaped)
};

// A digit cannot start a word, so "1abc" tokenizes as the Number "1" followed by the Word "abc".
bool wordStart(QChar c) { return c.isLetter() || c == '_' || c.unicode() >= 0x80; }
bool wordChar(QChar c) {
    return c.isLetterOrNumber() || c == '_' || c == '$' || c == '#' || c.unicode() >= 0x80;
}

// Every rejection of the statement goes through here as nm::Error, with the reason on its second
// line.
[[noreturn]] void refuse(const QString& why) {
    throw nm::Error(QStringLiteral("SQL 文を実行できません。\n%1").arg(why));
}

// Every character ends up in some token; a character that is not recognized becomes a
// one-character Punct, such as "(", ":" or ",".
std::vector<SqlToken> tokenize(const QString& s) {
    std::vector<SqlToken> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        qsizetype j = i + 1;
        if (c.isSpace()) {
            while (j < n && s[j].isSpace()) ++j;
            out.push_back({SqlToken::Space, s.mid(i, j - i)});
        } else if (c == '/' && j < n && s[j] == '*') {
            qsizetype end = s.indexOf(QStringLiteral("*/"), j + 1);
            if (end < 0) refuse(QStringLiteral("コメントが閉じていません。"));
            j = end + 2;
            out.push_back({SqlToken::Space, QStringLiteral(" ")});
        } else if (c == '-' && j < n && s[j] == '-') {
            while (j < n && s[j] != '\n') ++j;
            out.push_back({SqlToken::Space, QStringLiteral(" ")});
        } else if (c == '\'' || c == '"') {
            QString text;
            for (;;) {
                if (j >= n) refuse(QStringLiteral("引用符が閉じていません。"));
                if (s[j] == c) {
                    if (j + 1 < n && s[j + 1] == c) {
                        text += c;
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                text += s[j++];
            }
            out.push_back({c == '\'' ? SqlToken::String : SqlToken::Quoted, text});
        } else if (wordStart(c)) {
            while (j < n && wordChar(s[j])) ++j;
            out.push_back({SqlToken::Word, s.mid(i, j - i)});
        } else if (c.isDigit()) {
            while (j < n && (s[j].isDigit() || s[j] == '.')) ++j;
            // An exponent is taken only when a digit follows it, so "1e5" is one Number while "1e"
            // gives Number "1" and then Word "e".
            if (j < n && (s[j] == 'e' || s[j] == 'E')) {
                qsizetype k = j + 1;
                if (k < n && (s[k] == '+' || s[k] == '-')) ++k;
                if (k < n && s[k].isDigit()) {
                    j = k;
                    while (j < n && s[j].isDigit()) ++j;
                }
            }
            out.push_back({SqlToken::Number, s.mid(i, j - i)});
        } else {
            // A pair from the list forms a single Punct token, so "<>" stays one operator when it
            // is copied.
            static const char* pairs[] = {"||", "<=", ">=", "<>", "!=", "=="};
            for (const char* p : pairs)
                if (j < n && c == QLatin1Char(p[0]) && s[j] == QLatin1Char(p[1])) ++j;
            out.push_back({SqlToken::Punct, s.mid(i, j - i)});
        }
        i = j;
    }
    return out;
}

QByteArray quoteIdent(const QString& s) {
    QString t = s;
    t.replace('"', QStringLiteral("\"\""));
    return '"' + t.toUtf8() + '"';
}

QByteArray quoteString(const QString& s) {
    QString t = s;
    t.replace('\'', QStringLiteral("''"));
    return '\'' + t.toUtf8() + '\'';
}

// "M9MEISAI.DB" -> "M9MEISAI"; ":ALIAS:X.DB" -> "X".
QString baseName(QString name) {
    // ":ALIAS:X.DB" drops through the second colon to "X.DB", and then the extension goes. Because
    // dot > 0 is required, a name like ".DB" is kept whole.
    if (name.startsWith(':')) {
        qsizetype second = name.indexOf(':', 1);
        if (second > 0) name = name.mid(second + 1);
    }
    qsizetype dot = name.lastIndexOf('.');
    return dot > 0 ? name.left(dot) : name;
}

// Used to decide whether the word after a table is an alias or the next clause, and whether a
// keyword ends the FROM list.
bool isKeyword(const QString& w) {
    static const QStringList keywords = {
        "SELECT", "FROM",  "WHERE", "GROUP",  "ORDER", "HAVING", "UNION", "ON",    "JOIN",
        "LEFT",   "RIGHT", "INNER", "OUTER",  "CROSS", "FULL",   "SET",   "VALUES", "INTO",
        "LIMIT",  "AND",   "OR",    "NOT",    "AS",    "BY",     "INSERT", "UPDATE", "DELETE",
        "EXCEPT", "INTERSECT", "NATURAL", "USING", "WHEN", "THEN", "ELSE", "END"};
    return keywords.contains(w.toUpper());
}

// Makes one pass over the tokens, copying most of them through. Table names that follow FROM,
// JOIN, INTO, a leading UPDATE, or a comma in a FROM list are replaced by "tN".data, with one slot
// for each distinct resolved path. frames_ holds the closing text for each open parenthesis, so
// rewritten functions close correctly.
class Translator {
public:
    Translator(const std::vector<SqlToken>& tokens, const TableResolver& resolve)
        : t_(tokens), resolve_(resolve) {}

    // Refuses the statement if any parenthesis is still open at the end.
    TranslatedSql run() {
        while (i_ < t_.size()) step();
        if (!frames_.empty()) refuse(QStringLiteral("括弧が閉じていません。"));
        return std::move(out_);
    }

private:
    // Plain closes with ")". Inside a Substring frame, FROM and FOR turn into commas. A Special
    // frame closes with more text than a bare ")".
    enum class Frame { Plain, Substring, Special };
    struct Paren {
        Frame kind;
        QByteArray closing;
    };

    // Returns t_.size() when only blanks remain.
    size_t nextSignificant(size_t k) const {
        while (k < t_.size() && t_[k].kind == SqlToken::Space) ++k;
        return k;
    }
    bool isWord(size_t k, const char* w) const {
        return k < t_.size() && t_[k].kind == SqlToken::Word &&
               t_[k].text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    bool isPunct(size_t k, const char* p) const {
        return k < t_.size() && t_[k].kind == SqlToken::Punct && t_[k].text == QLatin1String(p);
    }
    void put(const QByteArray& text) { out_.sql += text; }
    void put(const QString& text) { out_.sql += text.toUtf8(); }

    void step() {
        const SqlToken& tok = t_[i_];
        switch (tok.kind) {
        case SqlToken::Space: put(QByteArray(" ")); ++i_; return;
        case SqlToken::String: put(quoteString(tok.text)); ++i_; return;
        case SqlToken::Number: put(tok.text); ++i_; return;
        case SqlToken::Quoted: quoted(); return;
        case SqlToken::Word: word(); return;
        case SqlToken::Punct: punct(); return;
        }
    }

    // At a table position a quoted name is the table itself; anywhere else it is a column or a
    // qualifier.
    void quoted() {
        const SqlToken& tok = t_[i_++];
        if (expectTable_) {
            tableRef(QString(), tok.text);
            return;
        }
        // "M9MEISAI.DB".fMisNo: the qualifier is the table's alias.
        if (isPunct(i_, ".")) put(quoteIdent(baseName(tok.text)));
        else put(quoteIdent(tok.text));
    }

    void word() {
        const QString w = t_[i_].text;
        const QString upper = w.toUpper();
        if (expectTable_) {
            ++i_;
            QString name = w;
            // M9MEISAI.DB written without quotes.
            if (isPunct(i_, ".") && i_ + 1 < t_.size() && t_[i_ + 1].kind == SqlToken::Word) {
                name += '.' + t_[i_ + 1].text;
                i_ += 2;
            }
            tableRef(QString(), name);
            return;
        }
        // A word followed by "(" may be a rewritten function; if function() declines it, the word
        // is copied like any other.
        const size_t after = nextSignificant(i_ + 1);
        if (isPunct(after, "(") && function(upper, after)) return;
        ++i_;
        // SUBSTRING(x FROM 2 FOR 3) becomes substr(x , 2 , 3).
        if (!frames_.empty() && frames_.back().kind == Frame::Substring &&
            (upper == "FROM" || upper == "FOR")) {
            put(QByteArray(","));
            return;
        }
        // The first word of the statement is recorded, for example SELECT, INSERT or UPDATE.
        if (statementStart_) {
            statementStart_ = false;
            statement_ = upper;
        }
        // fromDepth_ records the parenthesis depth of this FROM. Commas at that depth separate
        // tables, and a ")" that drops below it ends the list.
        if (upper == "FROM") {
            put(w);
            expectTable_ = true;
            noAlias_ = statement_ == "DELETE" && lastKeyword_ == "DELETE";
            fromDepth_ = static_cast<int>(frames_.size());
            inFromList_ = true;
        } else if (upper == "JOIN") {
            put(w);
            expectTable_ = true;
            noAlias_ = false;
        } else if (upper == "INTO" || (upper == "UPDATE" && statement_ == "UPDATE" &&
                                       lastKeyword_.isEmpty())) {
            put(w);
            expectTable_ = true;
            noAlias_ = true;
        } else {
            put(w);
            // Any keyword other than AS, such as WHERE, ends the FROM list, so later commas are
            // copied plainly.
            if (isKeyword(upper) && upper != "AS") inFromList_ = false;
        }
        if (isKeyword(upper)) lastKeyword_ = upper;
    }

    void punct() {
        const QString p = t_[i_].text;
        // A ':' followed by a word is either a table written as :ALIAS:NAME at a table position or
        // a named parameter. A parameter becomes ?k, where k is the 1-based position of its first
        // use, compared ignoring case, so ":a, :A, :b" gives ?1, ?1, ?2.
        if (p == ":" && i_ + 1 < t_.size() && t_[i_ + 1].kind == SqlToken::Word) {
            // :ALIAS:NAME (a table) or :name (a parameter).
            if (isPunct(i_ + 2, ":") && expectTable_) {
                const QString alias = t_[i_ + 1].text;
                i_ += 3;
                if (i_ >= t_.size() || (t_[i_].kind != SqlToken::Word && t_[i_].kind != SqlToken::Quoted))
                    refuse(QStringLiteral("テーブル名がありません。"));
                QString name = t_[i_].text;
                const bool bare = t_[i_].kind == SqlToken::Word;
                ++i_;
                // Only a bare name has its ".DB" joined here, because a quoted name already
                // contains it.
                if (bare && isPunct(i_, ".") && i_ + 1 < t_.size() && t_[i_ + 1].kind == SqlToken::Word) {
                    name += '.' + t_[i_ + 1].text;
                    i_ += 2;
                }
                tableRef(alias, name);
                return;
            }
            const QString name = t_[i_ + 1].text;
            i_ += 2;
            qsizetype k = 0;
            for (; k < out_.params.size(); ++k)
                if (out_.params[k].compare(name, Qt::CaseInsensitive) == 0) break;
            if (k == out_.params.size()) out_.params.append(name);
            put("?" + QByteArray::number(k + 1));
            return;
        }
        ++i_;
        if (p == "(") {
            // A parenthesis cancels the wait for a table, so in "FROM (SELECT ...)" the contents
            // are read as a query.
            expectTable_ = false;  // a subquery in FROM
            frames_.push_back({Frame::Plain, ")"});
            put(QByteArray("("));
            return;
        }
        if (p == ")") {
            if (frames_.empty()) refuse(QStringLiteral("括弧の対応が正しくありません。"));
            // Writes the frame's own closing text, such as ") AS INTEGER)" for EXTRACT.
            put(frames_.back().closing);
            frames_.pop_back();
            if (static_cast<int>(frames_.size()) < fromDepth_) inFromList_ = false;
            return;
        }
        // A comma at the FROM list's own depth means the next item is another table.
        if (p == "," && inFromList_ && static_cast<int>(frames_.size()) == fromDepth_) {
            put(QByteArray(","));
            expectTable_ = true;
            return;
        }
        if (p == ";") {
            // A ';' is dropped, and only blanks may follow it, so each call translates exactly one
            // statement.
            if (nextSignificant(i_) < t_.size())
                refuse(QStringLiteral("SQL 文は一つだけ指定してください。"));
            return;
        }
        put(p);
    }

    // Paradox functions whose form differs; true when handled.
    bool function(const QString& upper, size_t open) {
        // SUBSTRING consumes its name and "("; the matching ")" later closes the Substring frame.
        if (upper == "SUBSTRING") {
            i_ = open + 1;
            put(QByteArray("substr("));
            frames_.push_back({Frame::Substring, ")"});
            return true;
        }
        // EXTRACT(YEAR FROM d) becomes CAST(strftime('%Y', d) AS INTEGER). An unknown part name,
        // or a missing FROM, returns false and leaves the word to be copied unchanged.
        if (upper == "EXTRACT") {
            size_t part = nextSignificant(open + 1);
            size_t from = nextSignificant(part + 1);
            if (part >= t_.size() || t_[part].kind != SqlToken::Word || !isWord(from, "FROM"))
                return false;
            static const QHash<QString, QByteArray> formats = {
                {"YEAR", "%Y"}, {"MONTH", "%m"},  {"DAY", "%d"},
                {"HOUR", "%H"}, {"MINUTE", "%M"}, {"SECOND", "%S"}};
            auto f = formats.find(t_[part].text.toUpper());
            if (f == formats.end()) return false;
            i_ = from + 1;
            put("CAST(strftime('" + f.value() + "',");
            frames_.push_back({Frame::Special, ") AS INTEGER)"});
            return true;
        }
        if (upper == "TRIM") {
            size_t k = nextSignificant(open + 1);
            QByteArray fn = "trim";
            if (isWord(k, "LEADING")) fn = "ltrim";
            else if (isWord(k, "TRAILING")) fn = "rtrim";
            // Skips the LEADING, TRAILING or BOTH word when one is present.
            if (fn != "trim" || isWord(k, "BOTH")) k = nextSignificant(k + 1);
            // Characters to trim, up to FROM at this level.
            size_t from = k;
            // Looks for a FROM at this function's own parenthesis depth; a ")" at depth 0 ends the
            // search at the close of TRIM.
            int depth = 0;
            while (from < t_.size()) {
                if (isPunct(from, "(")) ++depth;
                else if (isPunct(from, ")")) {
                    if (depth == 0) break;
                    --depth;
                } else if (depth == 0 && isWord(from, "FROM")) {
                    break;
                }
                ++from;
            }
            // Without FROM, TRIM(x) becomes trim(x) and TRIM(LEADING x) becomes ltrim(x).
            if (!isWord(from, "FROM")) {
                if (fn != "trim" || isWord(nextSignificant(open + 1), "BOTH")) {
                    i_ = k;  // TRIM(LEADING x): no characters given
                } else {
                    i_ = open + 1;
                }
                put(fn + "(");
                frames_.push_back({Frame::Plain, ")"});
                return true;
            }
            const std::vector<SqlToken> charTokens(t_.begin() + static_cast<std::ptrdiff_t>(k),
                                                t_.begin() + static_cast<std::ptrdiff_t>(from));
            // The characters are translated by a separate Translator that shares the parameter
            // list, so ?k numbers continue across both parts. Its SQL is moved into the closing
            // text, so TRIM(LEADING 'x' FROM s) becomes ltrim( s,'x' ).
            Translator chars(charTokens, resolve_);
            chars.out_.params = out_.params;
            TranslatedSql c = chars.run();
            out_.params = c.params;
            i_ = from + 1;
            put(fn + "(");
            QByteArray closing = c.sql.trimmed().isEmpty() ? QByteArray(")") : "," + c.sql + ")";
            frames_.push_back({Frame::Special, closing});
            return true;
        }
        return false;
    }

    void tableRef(const QString& alias, const QString& name) {
        expectTable_ = false;
        // Without a resolver, the path is the name itself or ":alias:name". Equal paths share a
        // slot, so two mentions of one table both become "t0".data.
        QString path = resolve_ ? resolve_(alias, name) : (alias.isEmpty() ? name : ":" + alias + ":" + name);
        qsizetype slot = out_.paths.indexOf(path);
        if (slot < 0) {
            slot = out_.paths.size();
            out_.paths.append(path);
            out_.tableNames.append(name);
        }
        put("\"t" + QByteArray::number(slot) + "\".data");
        // An INSERT target takes no alias; elsewhere an alias written by the
        // caller wins, otherwise the table answers to its name.
        if (noAlias_ && statement_ == "INSERT") return;
        // An alias the caller wrote (after AS, a non-keyword word, or a quoted name) is kept.
        // Otherwise, for example, "FROM M9MEISAI.DB WHERE" becomes "t0".data AS "M9MEISAI" WHERE.
        size_t k = nextSignificant(i_);
        if (isWord(k, "AS")) return;
        if (k < t_.size() && t_[k].kind == SqlToken::Word && !isKeyword(t_[k].text)) return;
        if (k < t_.size() && t_[k].kind == SqlToken::Quoted) return;
        put(" AS " + quoteIdent(baseName(name)));
    }

    // Both the token list and the resolver are held by reference, so they must outlive the
    // Translator; translateSql keeps its tokens alive for the whole call.
    const std::vector<SqlToken>& t_;
    const TableResolver& resolve_;
    size_t i_ = 0;
    TranslatedSql out_;
    std::vector<Paren> frames_;
    // When true, the next name or ":ALIAS:" form is read as a table reference.
    bool expectTable_ = false;
    bool noAlias_ = false;
    bool inFromList_ = false;
    int fromDepth_ = 0;
    bool statementStart_ = true;
    QString statement_;
    QString lastKeyword_;
};

}  // namespace

// Tokenizes the whole text first and then translates it in one pass; any rejection is raised as
// nm::Error.
TranslatedSql translateSql(const QString& paradoxSql, const TableResolver& resolve) {
    std::vector<SqlToken> tokens = tokenize(paradoxSql);
    return Translator(tokens, resolve).run();
}

}  // namespace nm::db::detail
