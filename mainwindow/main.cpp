/*
 * Hands the program's arguments to RunEditor and returns its result.
 */
#include "mainwindow/Entry.h"

int main(int argc, char** argv) { return RunEditor(argc, argv); }
