#pragma once
// The console's help: describes the console itself, lists its categories, variables or commands, or
// describes one category, variable or command. Every line is an information message of "Console".
//
//   null, "help"                      the help text
//   "class.name"                      that category's variable or command
//   "var[s]", "variable[s]"           every category with its visible variables
//   "command[s]"                      every category with its commands
//   "class[es]"                       every category
//   a category's name                 its variables with their values, and its commands
//   a variable's or command's name    its description; anything else gives the help text

// The help text, ten lines in one message.
extern const char* const ConsoleHelpText;

void ConsoleHelp(const char* topic);
