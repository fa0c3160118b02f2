// Where the editor keeps its settings: ~/.config/Quavertone/DSP Quavertone Editor.conf.
#pragma once

inline constexpr const char* kSettingsOrganisation = "Quavertone";
inline constexpr const char* kSettingsApplication = "DSP Quavertone Editor";
