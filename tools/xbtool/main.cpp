// xbtool: a command-line tool over the table engine for the people who keep the table files.
// Every subcommand opens its table shared and follows the lock protocol, so several xbtool
// processes can work on one table at once. To add a subcommand: a file with its function and
// one line in each list below.
#include <cstdio>
#include <cstring>
#include <exception>

#include "engine/xb_disk.h"
#include "platform/core/exception.h"
#include "xbtool.h"

namespace xbtool {
int cmdDump(const Args& args);
int cmdHeader(const Args& args);
int cmdCreate(const Args& args);
int cmdAppend(const Args& args);
int cmdSet(const Args& args);
int cmdDelete(const Args& args);
int cmdRecall(const Args& args);
int cmdEval(const Args& args);
int cmdWalk(const Args& args);
int cmdSeek(const Args& args);
int cmdIndex(const Args& args);
int cmdReindex(const Args& args);
int cmdCheck(const Args& args);
int cmdPack(const Args& args);
int cmdZap(const Args& args);
int cmdCopy(const Args& args);
}  // namespace xbtool

namespace {

struct Entry {
    const char* name;
    xbtool::Command run;
    const char* usage;
};

const Entry kCommands[] = {
    {"dump", xbtool::cmdDump, "dump [--memomd5] [--tag TAG] [--filter EXPR] TABLE"},
    {"header", xbtool::cmdHeader, "header TABLE"},
    {"create", xbtool::cmdCreate, "create TABLE --type foxpro|dbase3|dbase4 NAME;TYPE;LEN;DEC ..."},
    {"append", xbtool::cmdAppend,
     "append TABLE FIELD=VALUE ... [--index FILE ...] (FIELD=@path: memo from a file)"},
    {"set", xbtool::cmdSet, "set TABLE RECNO FIELD=VALUE ... [--index FILE ...]"},
    {"delete", xbtool::cmdDelete, "delete TABLE RECNO"},
    {"recall", xbtool::cmdRecall, "recall TABLE RECNO"},
    {"eval", xbtool::cmdEval, "eval TABLE EXPR"},
    {"walk", xbtool::cmdWalk, "walk TABLE TAG [--index FILE] [--backward]"},
    {"seek", xbtool::cmdSeek, "seek TABLE TAG KEY [--index FILE ...]"},
    {"index", xbtool::cmdIndex,
     "index TABLE TAG KEYEXPR [--for EXPR] [--descending] [--unique] [--replace]"},
    {"reindex", xbtool::cmdReindex, "reindex TABLE [--index FILE ...]"},
    {"check", xbtool::cmdCheck, "check TABLE [--index FILE ...]"},
    {"pack", xbtool::cmdPack, "pack TABLE (exclusive; prints the records left)"},
    {"zap", xbtool::cmdZap, "zap TABLE (exclusive)"},
    {"copy", xbtool::cmdCopy, "copy TABLE NEWNAME"},
};

void printUsage(const Entry* only) {
    std::fprintf(stderr, "usage:\n");
    for (const Entry& e : kCommands)
        if (!only || only == &e) std::fprintf(stderr, "  xbtool %s\n", e.usage);
}

}  // namespace

int main(int argc, char** argv) {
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
    int status;
    try {
        status = entry->run(xbtool::Args(argv + 2, argv + argc));
    } catch (const xbtool::UsageError& e) {
        std::fprintf(stderr, "xbtool: %s\n", e.text.c_str());
        printUsage(entry);
        status = 2;
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "xbtool: %s\n", e.what());
        status = 1;
    }
    CloseAllFiles();
    if (std::fflush(stdout) != 0) return 1;
    return status;
}
