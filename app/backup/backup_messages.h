/*
 * Holds the texts the backup and restore dialogs show. Each "%s" is filled in order with a file
 * name, a folder name, a list of names or a count, and "\r\n" breaks lines. The texts that begin
 * with "\r\n\r\n" are extra paragraphs that the report code appends after a success message.
 */
#pragma once

// The texts the backup dialog shows; "%s" stands for a file or folder name (filled with
// FillPlaceholders).
namespace backup::msg {

inline constexpr const char* kInUse =
    "%s is in use on another workstation.\r\nClose it there and try again.";
inline constexpr const char* kNotAnArchive = "%s is not a backup archive, or it is damaged.";
inline constexpr const char* kBadMember =
    "The archive holds \"%s\", which is not a table, index or memo file. Nothing was restored.";
inline constexpr const char* kTwiceMember =
    "The archive holds \"%s\" more than once. Nothing was restored.";
inline constexpr const char* kNoTables = "The archive holds no tables. Nothing was restored.";
inline constexpr const char* kDamagedMember =
    "\"%s\" in the archive is damaged. Nothing was restored.";
// The one placeholder here takes a count, not a name.
inline constexpr const char* kTooManyMembers =
    "The archive holds more than %s members, more than a data folder has. Nothing was "
    "restored.";
inline constexpr const char* kMemberTooLarge =
    "\"%s\" in the archive is larger than a table file can be. Nothing was restored.";
inline constexpr const char* kLinkMember =
    "The archive holds \"%s\" as a link or folder, not as a file. Nothing was restored.";
// Takes two names: first the file the archive holds, then the companion file it lacks.
inline constexpr const char* kMissingCompanion =
    "The archive holds %s without %s, which belongs with it. Nothing was restored.";
// The reason fills the second placeholder and is followed directly by "Nothing", so it must end
// with its own full stop.
inline constexpr const char* kUnsoundTable =
    "\"%s\" in the archive is not a sound table: %s Nothing was restored.";
inline constexpr const char* kNoRoom =
    "There is not room in %s for the files of the archive. Nothing was restored.";
inline constexpr const char* kRestoreUnfinished =
    "The restored files could not all be put into %s. The restore is finished when the tables "
    "are opened again.";
inline constexpr const char* kCannotStage = "%s could not be written. Nothing was restored.";
inline constexpr const char* kCannotReplace = "%s could not be replaced. Nothing was restored.";
// Takes four values in order: the folder, the archive, the list of tables replaced and the list of
// tables left as they are.
inline constexpr const char* kRestoreQuestion =
    "Tables of %s will be replaced, with their indexes and memo files, by those in "
    "%s.\r\n\r\nReplaced: %s\r\n\r\nLeft as they are: %s\r\n\r\nContinue?";
inline constexpr const char* kBackupWritten = "The backup %s was written.";
// This paragraph, and the ones below that start with blank lines, are appended to kBackupWritten
// or kRestored.
inline constexpr const char* kNotFilesLeftOut =
    "\r\n\r\nLeft out, as links, folders or devices rather than files: %s.";
inline constexpr const char* kRefusedLeftOut =
    "\r\n\r\nLeft out, as a restore would not take them: %s.";
inline constexpr const char* kBackupLacks =
    "\r\n\r\nThis backup lacks %s: the program cannot open them either. Mend each as its "
    "reason says, or put it back from an earlier backup, and back up again.";
inline constexpr const char* kDamagedKept = "\r\n\r\nKept as they are, though damaged: %s.";
inline constexpr const char* kIndexBuiltInBackup =
    "\r\n\r\nBuilt anew in the backup, as they do not hold every row's key: %s. In the data "
    "folder each is mended by \"xbtool reindex\" of its table while no workstation has the "
    "table open.";
inline constexpr const char* kIndexBuiltAtRestore =
    "\r\n\r\nBuilt anew, as those of the backup did not hold every row's key: %s.";
inline constexpr const char* kRestored = "The tables of %s were restored from %s.";
inline constexpr const char* kCannotWrite = "The backup %s could not be written.";
inline constexpr const char* kNothingToBackUp = "%s holds no tables to back up.";
// Takes the folder first, then the list of files left out.
inline constexpr const char* kNoneRestorable =
    "No backup was written: a restore would take none of the files of %s.\r\n\r\nLeft out: %s.";
inline constexpr const char* kOverTable =
    "A backup cannot be written over a table, index or memo file (%s).";

}  // namespace backup::msg
