#pragma once

#include <optional>
#include <string>

// Section "Modem" of the settings file: the serial device the modem hangs on, the line speed
// and the modem's init string. MODEM.DBF's COM and BAUD are not used.
struct ModemSettings {
    std::string Device = "/dev/ttyS0";
    int Speed = 57600;
    std::string Init = "ATZ";
};

ModemSettings readModemSettings(const std::string& settingsFile);
void writeModemSettings(const ModemSettings& settings, const std::string& settingsFile);
// The message for settings the line cannot take; nothing when they are sound.
std::optional<std::string> modemSettingsError(const ModemSettings& settings);
