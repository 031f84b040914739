// The SQL functions and the collation the layer installs on every connection it opens: Jet's
// Japanese text comparison, Jet's LIKE and Val().
#include "platform/dao/DaoInternal.h"
#include "platform/dao/JetText.h"
#include "platform/base/VbVal.h"

#include <cmath>
#include <string>

namespace dao {

// ---- SQL functions -----------------------------------------------------------------------------

namespace {

// The two lengths count bytes and SQLite does not promise a closing zero, so each view is built
// from pointer and length. The result's sign gives the order, with 0 for equal.
int JetCollation(void*, int n1, const void* a, int n2, const void* b) {
    return JetText::CompareUtf8(std::string_view(static_cast<const char*>(a), size_t(n1)),
                                std::string_view(static_cast<const char*>(b), size_t(n2)));
}

// The view returned points either into buffer or into memory SQLite holds for v, so both must
// outlive its use. Floats go through NumberText so that they are matched in the layer's own number
// format, not SQLite's.
std::string_view ValueText(sqlite3_value* v, std::string& buffer) {
    if (sqlite3_value_type(v) == SQLITE_FLOAT) {
        buffer = NumberText(sqlite3_value_double(v)).toStdString();
        return buffer;
    }
    // Text is fetched before the byte count because the fetch may convert the value and so change
    // its length.
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return std::string_view(p ? p : "", size_t(sqlite3_value_bytes(v)));
}

void JetLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // X LIKE Y calls like(Y, X).
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // NULL operands have already returned NULL by now, so only a comparison of two real values
    // reports this error.
    if (argc > 2) {
        sqlite3_result_error(ctx, "ESCAPE is not supported; use [*] [?] [#] for literal wildcards", -1);
        return;
    }
    // Each operand has its own buffer: with two floats, a shared one would be overwritten while
    // the first view still pointed into it.
    std::string patternBuffer, textBuffer;
    const std::string_view pattern = ValueText(argv[0], patternBuffer);
    const std::string_view text = ValueText(argv[1], textBuffer);
    sqlite3_result_int(ctx, JetText::LikeUtf8(text, pattern) ? 1 : 0);
}

// Numbers and NULL pass through unchanged; text and blobs are read as text and parsed.
void LeadingNumber(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_value* v = argv[0];
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: sqlite3_result_null(ctx); return;
    case SQLITE_INTEGER: sqlite3_result_int64(ctx, sqlite3_value_int64(v)); return;
    case SQLITE_FLOAT: sqlite3_result_double(ctx, sqlite3_value_double(v)); return;
    default: break;
    }
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    const double d = VbVal::Val(QString::fromUtf8(p ? p : "", sqlite3_value_bytes(v)));
    // Below 9e15 a double holds whole numbers exactly, so the cast loses nothing: a parsed 12.0
    // comes back as integer 12, while 12.5 stays a real.
    if (d == std::floor(d) && std::fabs(d) < 9e15)
        sqlite3_result_int64(ctx, qint64(d));
    else
        sqlite3_result_double(ctx, d);
}

}  // namespace

void RegisterFunctions(sqlite3* db) {
    sqlite3_create_collation_v2(db, DV_TEXT_COLLATION, SQLITE_UTF8, nullptr, JetCollation, nullptr);
    // Deterministic lets SQLite reuse a result for equal arguments. Registering "like" with two
    // and three arguments replaces the built-in function behind the LIKE operator, on this
    // connection only.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "like", 2, flags, nullptr, JetLike, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 3, flags, nullptr, JetLike, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "Val", 1, flags, nullptr, LeadingNumber, nullptr, nullptr, nullptr);
}

}  // namespace dao
