// Stands in for a program that the program starts ("lp", "xdg-email", "xchm"), under that name
// through a link: writes the signals it was started with blocked, as /proc/self/status shows
// them ("SigBlk:\t<hex>"), to the file of its own name in the folder $PEL_REGISTRO_SINAIS. A
// shell script cannot stand in for it: the shell unblocks every signal as it starts.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int, char** argv)
{
    const char* pasta = std::getenv("PEL_REGISTRO_SINAIS");
    if (!pasta)
        return 2;
    const char* barra = std::strrchr(argv[0], '/');
    const std::string nome = barra ? barra + 1 : argv[0];
    std::FILE* estado = std::fopen("/proc/self/status", "r");
    if (!estado)
        return 1;
    char linha[256];
    std::string bloqueados;
    while (std::fgets(linha, sizeof linha, estado))
        if (std::strncmp(linha, "SigBlk:", 7) == 0)
            bloqueados = linha;
    std::fclose(estado);
    // Written whole under a temporary name, then renamed: a reader never sees half a line.
    const std::string destino = std::string(pasta) + "/" + nome;
    std::FILE* saida = std::fopen((destino + ".tmp").c_str(), "w");
    if (!saida || std::fputs(bloqueados.c_str(), saida) < 0 || std::fclose(saida) != 0)
        return 1;
    return std::rename((destino + ".tmp").c_str(), destino.c_str()) == 0 ? 0 : 1;
}
