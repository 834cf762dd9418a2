// SPDX-License-Identifier: MIT
// Judges one answer as a testlib checker (Codeforces, Polygon, UOJ, Hydro's
// testlib type, Yandex Contest): check INPUT OUTPUT ANSWER [RESULT [-appes]].
// The jury's ANSWER is never read. Exit 0 ok, 1 wrong answer, 3 FAIL (the
// test or a file is broken). As testlib does: without RESULT, standard
// error gets one line, "ok MESSAGE", "wrong answer MESSAGE" or "FAIL
// MESSAGE"; with it, RESULT gets the message alone (no newline), or with
// -appes the XML result element, and standard error a pointer to the file.

#include <cstring>

#include "judgement.h"
#include "os_file.h"
#include "version.h"

const char checker_id[] CHECKER_KEEP = CHECKER_ID("16_checker_testlib");

namespace testlib_entry {

struct kind {
    const char* word;  // the outcome as standard error says it
    const char* xml;   // and as the -appes result says it
    int status;
};

kind kind_of(outcome o) {
    switch (o) {
        case outcome::accepted: return {"ok", "accepted", 0};
        case outcome::rejected: return {"wrong answer", "wrong-answer", 1};
        case outcome::failed: break;
    }
    return {"FAIL", "fail", 3};
}

// testlib takes -appes and -APPES; any other mix of cases is taken too.
bool is_appes(const char* s) {
    const char* want = "-appes";
    for (; *want != '\0'; ++s, ++want) {
        const char c = *s >= 'A' && *s <= 'Z' ? static_cast<char>(*s - 'A' + 'a') : *s;
        if (c != *want) return false;
    }
    return *s == '\0';
}

// The positional arguments, without testlib's own "--testset NAME" and
// "--group NAME", which Codeforces and Polygon may add; more than 5 is
// refused, as testlib refuses them. A name with no value after it is
// refused too, as testlib does, and kept in lacking.
struct arguments {
    const char* at[5] = {};
    int n = 0;
    const char* lacking = nullptr;
};

bool positional(int argc, char** argv, arguments& a) {
    for (int i = 1; i < argc; ++i) {
        const bool named = std::strcmp(argv[i], "--testset") == 0 || std::strcmp(argv[i], "--group") == 0;
        if (named && i + 1 == argc) {
            a.lacking = argv[i];
            return false;
        }
        if (named) {
            ++i;
        } else if (a.n < 5) {
            a.at[a.n++] = argv[i];
        } else {
            return false;
        }
    }
    return a.n >= 3 && (a.n < 5 || is_appes(a.at[4]));
}

int fail(const char* why, const char* more = "") {
    out_text().add("FAIL ").add(why).add(more).add("\n").to_stream(2);
    return 3;
}

}  // namespace testlib_entry

int main(int argc, char** argv) {
    using namespace testlib_entry;
    quiet_writes();
    arguments a;
    if (!positional(argc, argv, a)) {
        if (a.lacking != nullptr) return fail(a.lacking, " needs a value");
        return fail("usage: check INPUT OUTPUT ANSWER [RESULT_FILE [-appes]]; ", checker_id);
    }
    const judgement& j = judge(a.at[0], a.at[1]);
    const kind k = kind_of(j.result);
    const message& text = one_channel_text(j);
    if (a.n == 3) {
        out_text().add(k.word).add(" ").add(text).add("\n").to_stream(2);
        return k.status;
    }
    out_text result;
    if (a.n == 5) {
        result.add("<?xml version=\"1.0\" encoding=\"windows-1251\"?><result outcome = \"").add(k.xml).add("\">");
        result.add_xml(text.text).add("</result>\n");
    } else {
        result.add(text);
    }
    if (!result.to_file(a.at[3])) return fail("can't write the result file");
    out_text().add("\nSee file to check exit message\n").to_stream(2);
    return k.status;
}
