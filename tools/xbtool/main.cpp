// xbtool: a command-line tool over the table engine for the people who keep the table files.
// Every subcommand opens its table shared and follows the lock protocol, so several xbtool
// processes can work on one table at once. To add a subcommand: a file with its function, its
// declaration in xbtool.h and one line in the list below.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "platform/core/command_line.h"
#include "platform/core/exception.h"
#include "xb_disk.h"
#include "xb_failure.h"
#include "xbtool.h"

namespace {

// One subcommand: the word in argv[1] that picks it, its function, the usage line printed on
// errors and in help, and the description helpText shows for that subcommand alone.
struct Entry {
    const char* name;
    xbtool::Command run;
    const char* usage;
    const char* what;
};

// The order here is the order of the usage and help listings; the lookup in main keeps the last
// entry whose name matches exactly.
const Entry kCommands[] = {
    {"dump", xbtool::cmdDump, "dump [--memomd5] [--tag TAG] [--filter EXPR] TABLE",
     "One line per record, in physical order or a tag's, past an xBase filter"},
    {"header", xbtool::cmdHeader, "header TABLE [--index FILE ...]",
     "The header's facts, the fields, the memo file, the index files and their tags"},
    {"create", xbtool::cmdCreate, "create TABLE --type foxpro|dbase3|dbase4 NAME;TYPE;LEN;DEC ...",
     "A new, empty table; an existing one is never replaced"},
    {"append", xbtool::cmdAppend,
     "append TABLE FIELD=VALUE ... [--index FILE ...] (FIELD=@path: memo from a file)",
     "Appends a record and prints its number"},
    {"set", xbtool::cmdSet, "set TABLE RECNO FIELD=VALUE ... [--index FILE ...]",
     "Changes fields of a record"},
    {"delete", xbtool::cmdDelete, "delete TABLE RECNO", "Marks a record deleted"},
    {"recall", xbtool::cmdRecall, "recall TABLE RECNO", "Takes a record's deletion mark away"},
    {"eval", xbtool::cmdEval, "eval TABLE EXPR", "An xBase expression's value for every record"},
    {"walk", xbtool::cmdWalk, "walk TABLE TAG [--index FILE] [--backward]",
     "Every key of a tag in its order"},
    {"seek", xbtool::cmdSeek, "seek TABLE TAG KEY [--index FILE ...]",
     "The record number a key finds"},
    {"index", xbtool::cmdIndex,
     "index TABLE TAG KEYEXPR [--index FILE] [--for EXPR] [--descending] [--unique] [--replace]",
     "Builds a tag: in FILE (.cdx, .mdx, .ndx, .ntx), else as the table's type has them; into "
     "a CDX or MDX file only with the table alone (refused while anyone else has it open)"},
    {"reindex", xbtool::cmdReindex, "reindex TABLE [--index FILE ...]",
     "Rebuilds index files whole; needs the table alone (refused while anyone else has it open)"},
    {"check", xbtool::cmdCheck, "check TABLE [--index FILE ...]",
     "Checks the table and its index files against each other"},
    {"pack", xbtool::cmdPack, "pack TABLE (exclusive; prints the records left)",
     "Removes the deleted records"},
    {"zap", xbtool::cmdZap, "zap TABLE (exclusive)", "Removes every record"},
    {"copy", xbtool::cmdCopy, "copy TABLE NEWNAME",
     "A new table with the records; an existing name is never replaced"},
};

// Options of the subcommands that take a value (an expression may well begin with a dash).
const std::vector<std::string> kValueOptions = {"--tag", "--filter", "--type", "--index", "--for"};

// With a null entry every usage line goes to stderr; otherwise only that entry's line is printed.
void printUsage(const Entry* only) {
    std::fprintf(stderr, "usage:\n");
    for (const Entry& e : kCommands)
        if (!only || only == &e) std::fprintf(stderr, "  xbtool %s\n", e.usage);
}

// The help asked for with --help: every subcommand, or one.
std::string helpText(const Entry* only) {
    // Help for one subcommand gives its usage and its description only.
    if (only)
        return std::string("usage: xbtool ") + only->usage + "\n" + only->what + ".\n" +
               "See xbtool(1).\n";
    std::string text =
        "usage: xbtool SUBCOMMAND ARGUMENTS...\n"
        "Works on xBase table files (DBF with their memo and index files) from the command line;\n"
        "every subcommand follows the lock protocol of the program. These need the table alone\n"
        "(refused while the program or anyone else has it open): index into a CDX or MDX file,\n"
        "pack, zap and reindex; the others run beside the program.\n\n";
    for (const Entry& e : kCommands) text += std::string("  xbtool ") + e.usage + "\n";
    text +=
        "\n  xbtool SUBCOMMAND --help   one subcommand\n"
        "  xbtool --version          the version\n"
        "\nSee xbtool(1).\n";
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    // At the top level a leading dash can only ask for help or the version; any other dashed word
    // falls through to the unknown-subcommand error.
    if (argc >= 2 && argv[1][0] == '-') {
        const cli::Asked asked = cli::helpOrVersion({argv[1]});
        if (asked != cli::Asked::Nothing) return cli::answer(asked, "xbtool", helpText(nullptr));
    }
    // With no subcommand the usage goes to stderr and the status is 2, as for a usage error.
    if (argc < 2) {
        printUsage(nullptr);
        return 2;
    }
    const Entry* entry = nullptr;
    for (const Entry& e : kCommands)
        if (std::strcmp(e.name, argv[1]) == 0) entry = &e;
    if (!entry) {
        std::fprintf(stderr, "xbtool: unknown subcommand %s\n", argv[1]);
        printUsage(nullptr);
        return 2;
    }
    // Help or version anywhere after the subcommand is answered before it runs; kValueOptions
    // names the options whose next word is a value, such as an expression starting with a dash.
    if (const cli::Asked asked = cli::helpOrVersion({argv + 2, argv + argc}, kValueOptions);
        asked != cli::Asked::Nothing)
        return cli::answer(asked, "xbtool", helpText(asked == cli::Asked::Help ? entry : nullptr));
    int status;
    try {
        // The subcommand sees only the words after its own name.
        status = entry->run(xbtool::Args(argv + 2, argv + argc));
    } catch (const xbtool::UsageError& e) {
        std::fprintf(stderr, "xbtool: %s\n", e.text.c_str());
        printUsage(entry);
        status = 2;
    } catch (const std::exception& e) {
        // Output already printed is flushed first, so it comes before the message when both
        // streams go to one place.
        std::fflush(stdout);
        std::fprintf(stderr, "xbtool: %s\n", xbFailureText(e).c_str());
        status = 1;
    }
    // Runs after a success and after a caught failure alike.
    CloseAllFiles();
    // A failed flush of stdout turns even a successful run into status 1, so cut-off output does
    // not end with status 0.
    if (std::fflush(stdout) != 0) return 1;
    return status;
}
