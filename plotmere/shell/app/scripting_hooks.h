#pragma once

// Puts the scripting layer in place for the program, before start-up: the
// script engine's initialisation and the program's type library as the
// shell's hooks, the application as the loader script hosts ask for the
// library, and the script study as the study factory's maker for 33798.
void InstallScripting();
// Takes all of it away again.
void UninstallScripting();
