/*
 * Takes and returns the memory of TxStrItemInstance objects through the per-thread block pool,
 * passing the size along.
 */
#include "SRTItemInstance.h"
#include "ThreadBlockPool.h"

namespace tamrin {

void* TxStrItemInstance::operator new(std::size_t size)
{
    return ThreadBlockPool<TxStrItemInstance>::take(size);
}

void TxStrItemInstance::operator delete(void* p, std::size_t size) noexcept
{
    ThreadBlockPool<TxStrItemInstance>::give(p, size);
}

} // namespace tamrin
