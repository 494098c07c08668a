// Entry point of the game. Command-line arguments are ignored: the program opens no document.
#include "shell/App.h"

int main()
{
    return AppMain();
}
