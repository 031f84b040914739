#include "platform/dao/JetText.h"

#include <QChar>
#include <QList>
#include <cstdint>
#include <vector>

namespace JetText {
namespace {

// Half-width katakana block U+FF61..U+FF9F to its full-width forms.
const char16_t kHalfKana[] = {0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,
                              0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB,
                              0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1,
                              0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5,
                              0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9,
                              0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C};

bool IsVoiceable(char32_t k) {
    if (k >= 0x30AB && k <= 0x30C1)
        return (k - 0x30AB) % 2 == 0;
    if (k == 0x30C4 || k == 0x30C6 || k == 0x30C8)
        return true;
    if (k >= 0x30CF && k <= 0x30DB)
        return (k - 0x30CF) % 3 == 0;
    return k == 0x30A6 || k == 0x30EF || k == 0x30F2;
}
bool IsSemiVoiceable(char32_t k) { return k >= 0x30CF && k <= 0x30DB && (k - 0x30CF) % 3 == 0; }

char32_t Voiced(char32_t k) {
    if (k == 0x30A6)
        return 0x30F4;
    if (k == 0x30EF)
        return 0x30F7;
    if (k == 0x30F2)
        return 0x30FA;
    return k + 1;
}

// One character of the comparison: width, case and kana folded.
char32_t FoldOne(char32_t c) {
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    if (c >= 0xFF01 && c <= 0xFF5E) {
        c -= 0xFEE0;
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    }
    if (c == 0x3000)
        return ' ';
    if (c >= 0xFF61 && c <= 0xFF9F)
        c = kHalfKana[c - 0xFF61];
    if (c >= 0x30A1 && c <= 0x30F6)
        return c - 0x60;  // katakana -> hiragana
    return QChar::toCaseFolded(c);
}

// Decodes UTF-8 (invalid bytes stand for themselves) into folded code points.
void FoldUtf8(std::string_view s, std::vector<char32_t>& out) {
    out.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        char32_t c = *p;
        int extra = 0;
        if (c >= 0xF0 && c < 0xF8) {
            c &= 0x07;
            extra = 3;
        } else if (c >= 0xE0) {
            c &= 0x0F;
            extra = 2;
        } else if (c >= 0xC0) {
            c &= 0x1F;
            extra = 1;
        }
        if (extra && end - p > extra) {
            bool ok = true;
            for (int i = 1; i <= extra; ++i) {
                if ((p[i] & 0xC0) != 0x80)
                    ok = false;
                c = (c << 6) | (p[i] & 0x3F);
            }
            if (!ok) {
                c = *p;
                extra = 0;
            }
        } else {
            extra = 0;
            c = *p;
        }
        p += extra + 1;
        out.push_back(c);
    }
    // Width first (so that half-width marks join), then the sound marks, then case and kana.
    std::vector<char32_t> folded;
    folded.reserve(out.size());
    for (size_t i = 0; i < out.size(); ++i) {
        char32_t c = out[i];
        if (c >= 0xFF61 && c <= 0xFF9F)
            c = kHalfKana[c - 0xFF61];
        // A hiragana followed by a combining mark joins as its katakana would (folded back below).
        if (i + 1 < out.size() && c >= 0x3041 && c <= 0x3096 && (out[i + 1] == 0x3099 || out[i + 1] == 0x309A))
            c += 0x60;
        if (i + 1 < out.size() && c >= 0x30A1 && c <= 0x30FA) {
            char32_t mark = out[i + 1];
            if ((mark == 0xFF9E || mark == 0x3099) && IsVoiceable(c)) {
                c = Voiced(c);
                ++i;
            } else if ((mark == 0xFF9F || mark == 0x309A) && IsSemiVoiceable(c)) {
                c += 2;
                ++i;
            }
        }
        folded.push_back(FoldOne(c));
    }
    out.swap(folded);
}

// Order of a folded character. Kana without a hiragana form (ヴ, ヵ, ヶ, ヷ..ヺ) would sort after ん by
// code point; they take their place next to the kana they derive from instead (small before, voiced after).
uint64_t SortWeight(char32_t c) {
    switch (c) {
    case 0x3094: return uint64_t(0x3046) * 2 + 1;  // ゔ after う
    case 0x3095: return uint64_t(0x304B) * 2 - 1;  // ゕ before か
    case 0x3096: return uint64_t(0x3051) * 2 - 1;  // ゖ before け
    case 0x30F7: return uint64_t(0x308F) * 2 + 1;  // ヷ after わ
    case 0x30F8: return uint64_t(0x3090) * 2 + 1;  // ヸ after ゐ
    case 0x30F9: return uint64_t(0x3091) * 2 + 1;  // ヹ after ゑ
    case 0x30FA: return uint64_t(0x3092) * 2 + 1;  // ヺ after を
    default: return uint64_t(c) * 2;
    }
}

int CompareFolded(const std::vector<char32_t>& a, const std::vector<char32_t>& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return SortWeight(a[i]) < SortWeight(b[i]) ? -1 : 1;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

struct Token {
    enum Kind {
        Literal,
        AnyRun,
        AnyOne,
        Digit,
        Set
    } kind = Literal;
    char32_t ch = 0;
    bool negate = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;
};

std::vector<char32_t> FoldRun(const std::vector<char32_t>& raw) {
    QString s = QString::fromUcs4(raw.data(), qsizetype(raw.size()));
    QByteArray u = s.toUtf8();
    std::vector<char32_t> out;
    FoldUtf8(std::string_view(u.constData(), size_t(u.size())), out);
    return out;
}

std::vector<Token> ParsePattern(std::string_view pattern) {
    // Decode without folding: wildcards are recognised in the raw pattern only.
    QString raw = QString::fromUtf8(pattern.data(), qsizetype(pattern.size()));
    const QList<uint> cps = raw.toUcs4();
    std::vector<Token> tokens;
    std::vector<char32_t> run;
    auto flush = [&] {
        if (run.empty())
            return;
        for (char32_t c : FoldRun(run))
            tokens.push_back(Token{Token::Literal, c, false, {}});
        run.clear();
    };
    for (qsizetype i = 0; i < cps.size(); ++i) {
        const char32_t c = cps[i];
        if (c == '*' || c == '?' || c == '#') {
            flush();
            Token t;
            t.kind = c == '*' ? Token::AnyRun : c == '?' ? Token::AnyOne : Token::Digit;
            tokens.push_back(t);
            continue;
        }
        if (c == '[') {
            qsizetype close = -1;
            for (qsizetype j = i + 1; j < cps.size(); ++j)
                if (cps[j] == ']' && j > i + 1) {
                    close = j;
                    break;
                }
            if (close < 0) {
                run.push_back(c);
                continue;
            }
            flush();
            Token t;
            t.kind = Token::Set;
            qsizetype j = i + 1;
            if (cps[j] == '!' && j + 1 < close) {
                t.negate = true;
                ++j;
            }
            std::vector<char32_t> members(cps.begin() + j, cps.begin() + close);
            auto foldOne = [](char32_t c) {
                const std::vector<char32_t> f = FoldRun({c});
                return f.empty() ? c : f.front();
            };
            for (size_t k = 0; k < members.size(); ++k) {
                char32_t lo = foldOne(members[k]);
                if (k + 2 < members.size() && members[k + 1] == '-') {
                    char32_t hi = foldOne(members[k + 2]);
                    t.ranges.push_back({lo, hi});
                    k += 2;
                } else {
                    t.ranges.push_back({lo, lo});
                }
            }
            tokens.push_back(t);
            i = close;
            continue;
        }
        run.push_back(c);
    }
    flush();
    return tokens;
}

bool MatchOne(const Token& t, char32_t c) {
    switch (t.kind) {
    case Token::Literal: return t.ch == c;
    case Token::AnyOne: return true;
    case Token::Digit: return c >= '0' && c <= '9';
    case Token::Set: {
        bool in = false;
        const uint64_t w = SortWeight(c);
        for (const auto& r : t.ranges)
            if (c == r.first || (w >= SortWeight(r.first) && w <= SortWeight(r.second))) {
                in = true;
                break;
            }
        return in != t.negate;
    }
    case Token::AnyRun: return true;
    }
    return false;
}

bool Match(const std::vector<Token>& p, const std::vector<char32_t>& s) {
    size_t pi = 0, si = 0, starP = size_t(-1), starS = 0;
    while (si < s.size()) {
        if (pi < p.size() && p[pi].kind == Token::AnyRun) {
            starP = ++pi;
            starS = si;
        } else if (pi < p.size() && MatchOne(p[pi], s[si])) {
            ++pi;
            ++si;
        } else if (starP != size_t(-1)) {
            pi = starP;
            si = ++starS;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi].kind == Token::AnyRun)
        ++pi;
    return pi == p.size();
}

bool IsAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

}  // namespace

int CompareUtf8(std::string_view a, std::string_view b) {
    // Plain ASCII is the common case and folds byte by byte.
    size_t i = 0;
    const size_t n = std::min(a.size(), b.size());
    for (; i < n; ++i) {
        unsigned char x = a[i], y = b[i];
        if (x >= 0x80 || y >= 0x80)
            break;
        if (x >= 'A' && x <= 'Z')
            x += 32;
        if (y >= 'A' && y <= 'Z')
            y += 32;
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (i == n && (i == a.size() || IsAscii(a.substr(i))) && (i == b.size() || IsAscii(b.substr(i))))
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    thread_local std::vector<char32_t> fa, fb;
    FoldUtf8(a.substr(i), fa);
    FoldUtf8(b.substr(i), fb);
    return CompareFolded(fa, fb);
}

int Compare(const QString& a, const QString& b) {
    const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    return CompareUtf8(std::string_view(ua.constData(), size_t(ua.size())),
                       std::string_view(ub.constData(), size_t(ub.size())));
}

bool LikeUtf8(std::string_view text, std::string_view pattern) {
    thread_local std::string lastPattern;
    thread_local std::vector<Token> tokens;
    if (lastPattern != pattern || tokens.empty()) {
        lastPattern.assign(pattern);
        tokens = ParsePattern(pattern);
    }
    thread_local std::vector<char32_t> folded;
    FoldUtf8(text, folded);
    return Match(tokens, folded);
}

bool Like(const QString& text, const QString& pattern) {
    const QByteArray ut = text.toUtf8(), up = pattern.toUtf8();
    return LikeUtf8(std::string_view(ut.constData(), size_t(ut.size())),
                    std::string_view(up.constData(), size_t(up.size())));
}

}  // namespace JetText
