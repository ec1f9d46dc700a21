/*
 * Fixed answers: no transaction is ever busy, and cancelling does nothing.
 */
#include "server/SrvConn.h"

bool SrvQueue_IsBusy(const SrvQueue *)
{
    return false;
}

void SrvQueue_Cancel(SrvQueue *) {}

bool SrvConn_CancelAll(const void *)
{
    return false;
}
