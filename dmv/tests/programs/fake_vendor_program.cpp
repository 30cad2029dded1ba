// Stands in for the vendor program: records its arguments and working folder in "vendor.log",
// reads "INQUIRY.MVR" and answers each inquiry line with a line of "RESPONSE.MVR"; the last
// line of the log, "ended", is written just before it exits.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    std::ofstream log("vendor.log", std::ios::app);
    log << "arguments " << argc - 1;
    for (int i = 1; i < argc; ++i) log << " " << argv[i];
    log << "\nfolder " << std::filesystem::current_path().string() << "\n";
    std::ifstream inquiry("INQUIRY.MVR", std::ios::binary);
    std::ofstream response("RESPONSE.MVR", std::ios::binary);
    std::string line;
    int lines = 0;
    while (std::getline(inquiry, line)) {
        response << "SEQ:" << line.substr(0, 26) << "\n";
        ++lines;
    }
    log << "inquiries " << lines << "\n";
    log.flush();
    // A user at work in the program: the caller must wait for it.
    ::usleep(300 * 1000);
    log << "ended\n";
    return 0;
}
