// Writes one key of an INI file as the program does, for the tests that must run the write as
// another user than root: grava_ini <file> <section> <key> <value>. Exits with 0 when the key
// was written, and with 1 and the error's message on the standard error when it was not.
#include "platform/Erro.h"
#include "platform/IniFile.h"

#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    // A file-size limit then shows as a failed write, as in the tests that run in-process.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        TIniFile(QString::fromLocal8Bit(argv[1]))
            .WriteString(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                         QString::fromLocal8Bit(argv[4]));
        return 0;
    } catch (const Erro& erro) {
        std::fputs(erro.what(), stderr);
        return 1;
    }
}
