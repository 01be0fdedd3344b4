#pragma once

// Puts the scripting layer in place for the program, before start-up: the
// script engine's initialisation and the program's type library as the
// shell's hooks, the application as the loader script hosts ask for the
// library, the script study as the study factory's maker for 33798 and the
// script column as the column factory's maker for kind 8, and what the
// Script Editor asks of the application (its file dialogs in the user's
// "Scripts" folder, the function list, the type library).
void InstallScripting();
// Takes all of it away again.
void UninstallScripting();
