/*
 * The first step sets the start time. Steps within 250 ms call interrompe, later steps call
 * abandona, and a null function is skipped.
 */
#include "platform/Cancelamento.h"

void InsistenciaCancelamento::Insiste()
{
    const auto agora = std::chrono::steady_clock::now();
    if (!iniciada_) {
        iniciada_ = true;
        inicio_ = agora;
    }
    const auto acao = agora - inicio_ < prazoPedido_ ? interrompe_ : abandona_;
    if (acao)
        acao();
}
