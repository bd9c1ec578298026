#include "db/LarguraLote.h"

#include <algorithm>

std::size_t AnexosDoLote(CacheDoMotor cache, std::size_t consultas, std::size_t nucleos)
{
    if (cache == CacheDoMotor::PorAnexo)
        return std::max<std::size_t>(1, std::min(nucleos, consultas));
    // A shared cache, measured on a server in Super mode with the system's configuration, a year
    // of a million journal lines (about 15,600 pages against a cache of 2,048 that every
    // attachment shares), eight cores: the queries of Quadros 1 and 3 on 2, 3, 4 and 8
    // attachments took 0.97-1.13, 1.09-1.43, 1.10-1.52 and 0.93-1.55 times their time one after
    // another on the connection alone. Scanning the journal side by side, the attachments evict each
    // other's pages from the one cache (the same server given a cache that holds the whole
    // year ran them side by side in 0.57-0.97 of the time). The cache's size is the office's
    // to set on the server: an attachment's own request for buffers is not honoured there.
    return 1;
}
