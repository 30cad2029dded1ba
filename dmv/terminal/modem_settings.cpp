/*
 * Reads, writes and checks the Modem section of the settings file. Reading starts from the
 * ModemSettings defaults, so any missing key keeps its default value.
 */
#include "dmv/terminal/modem_settings.h"

#include "platform/comm/serial_line.h"
#include "platform/core/exception.h"
#include "platform/ini/ini_file.h"

namespace {
constexpr const char* kSection = "Modem";
}

ModemSettings readModemSettings(const std::string& settingsFile) {
    const TIniFile ini(settingsFile);
    ModemSettings s;
    s.Device = ini.ReadString(kSection, "Device", s.Device);
    s.Speed = ini.ReadInteger(kSection, "Speed", s.Speed);
    s.Init = ini.ReadString(kSection, "Init", s.Init);
    return s;
}

void writeModemSettings(const ModemSettings& settings, const std::string& settingsFile) {
    TIniFile ini(settingsFile);
    ini.WriteString(kSection, "Device", settings.Device);
    ini.WriteInteger(kSection, "Speed", settings.Speed);
    ini.WriteString(kSection, "Init", settings.Init);
}

std::optional<std::string> modemSettingsError(const ModemSettings& settings) {
    // The checks run device, then speed, then init, and return only the first problem found.
    if (settings.Device.empty() || settings.Device.find_first_of("\r\n") != std::string::npos)
        return "Invalid Device: " + settings.Device;
    try {
        // The returned constant is discarded: only whether the lookup throws decides if the speed
        // is accepted.
        comm::SerialLine::speedConstant(settings.Speed);
    } catch (const Exception&) {
        return "Invalid Speed: " + std::to_string(settings.Speed);
    }
    // The init string is one command line: a control character would start another.
    for (char c : settings.Init)
        if (static_cast<unsigned char>(c) < 32 || c == 127) return "Invalid Init: " + settings.Init;
    return std::nullopt;
}
