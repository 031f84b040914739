#!/usr/bin/env bash
# Writes platform/base/Cp932Table.inc from the C library's CP932 converter (iconv "CP932"), so that
# the program reads its code page from a table instead of asking the converter character by
# character at every start. Run again only to follow another converter; the tests compare the table
# with the converter over every code point.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat >"$work/gen.c" <<'SRC'
#include <iconv.h>
#include <stdint.h>
#include <stdio.h>

static iconv_t dec, enc;

/* The UTF-16 unit of a byte sequence; 0xFFFD when it is none. */
static unsigned decode(const char* in, size_t il) {
    char out[8];
    char* ip = (char*)in;
    char* op = out;
    size_t ol = sizeof out;
    iconv(dec, 0, 0, 0, 0);
    if (iconv(dec, &ip, &il, &op, &ol) == (size_t)-1 || sizeof out - ol != 2)
        return 0xFFFD;
    return (uint8_t)out[0] | (uint8_t)out[1] << 8;
}

int main(void) {
    static unsigned single[256], pair[0x10000], inverse[0x10000];
    dec = iconv_open("UTF-16LE", "CP932");
    enc = iconv_open("CP932", "UTF-16LE");
    if (dec == (iconv_t)-1 || enc == (iconv_t)-1)
        return 1;
    printf("// Written by scripts/cp932-table.sh from the C library's CP932 converter (iconv \"CP932\");\n"
           "// do not edit.\n\n");
    printf("// The character of each single byte; 0xFFFD where the byte is none (lead bytes among them).\n");
    printf("const char16_t kSingleBytes[256] = {");
    for (unsigned b = 0; b < 256; ++b) {
        char in[1] = {(char)b};
        single[b] = b == 0 ? 0 : decode(in, 1);
        printf("%s0x%04X,", b % 12 ? " " : "\n    ", single[b]);
    }
    printf("\n};\n\n");
    printf("// The character of each pair: lead bytes 0x81-0x9F then 0xE0-0xFC, trail bytes 0x40-0xFC;\n"
           "// 0xFFFD where the pair is none.\n");
    printf("constexpr char16_t kPairs[kLeadCount][kTrailCount] = {");
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead == 0xA0)
            lead = 0xE0;
        printf("\n    {");
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            char in[2] = {(char)lead, (char)trail};
            unsigned c = decode(in, 2);
            pair[lead << 8 | trail] = c;
            if (c != 0xFFFD)
                inverse[c] = lead << 8 | trail;  /* the last pair that reads as c */
            printf("%s0x%04X,", (trail - 0x40) % 12 ? " " : "\n        ", c);
        }
        printf("\n    },");
    }
    printf("\n};\n\n");
    for (unsigned b = 1; b < 256; ++b)
        if (single[b] != 0xFFFD)
            inverse[single[b]] = b;
    printf("// Characters the converter writes otherwise than as the last byte or pair that reads as them.\n");
    printf("const EncodeException kEncodeExceptions[] = {\n");
    for (unsigned cp = 1; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        char in[2] = {(char)(cp & 0xFF), (char)(cp >> 8)};
        char out[8];
        char* ip = in;
        char* op = out;
        size_t il = 2, ol = sizeof out;
        iconv(enc, 0, 0, 0, 0);
        unsigned code = 0;
        if (iconv(enc, &ip, &il, &op, &ol) != (size_t)-1)
            code = sizeof out - ol == 1 ? (uint8_t)out[0] : ((uint8_t)out[0] << 8 | (uint8_t)out[1]);
        if (code != inverse[cp])
            printf("    {0x%04X, 0x%04X},\n", cp, code);
    }
    printf("};\n");
    return 0;
}
SRC
cc -O2 -o "$work/gen" "$work/gen.c"
"$work/gen" >"$here/platform/base/Cp932Table.inc"
