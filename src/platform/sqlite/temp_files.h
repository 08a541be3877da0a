#pragma once

#include <cstdint>
#include <memory>

namespace kovalt {

// The files that SQLite keeps aside for one connection opened through LayerName(): the TEMP schema, what a sort
// spills, the tables behind DISTINCT, IN and materialised subqueries, statement journals. Their bytes are counted for
// that connection alone, however they grow (by writing, by truncating to a larger size or by a size hint), and a
// growth that would pass the bound fails as a full disk does.
class TempFileCount
{
public:
    TempFileCount();
    ~TempFileCount();
    TempFileCount(const TempFileCount&) = delete;
    TempFileCount& operator=(const TempFileCount&) = delete;

    // The file layer to open the connection through; it must close before this ends.
    const char* LayerName() const;
    // What those files hold now.
    std::int64_t HeldBytes() const;
    // 0 or less lifts the bound. Returns the bound before.
    std::int64_t SetMostBytes(std::int64_t bytes);

    struct Layer;

private:
    std::unique_ptr<Layer> m_layer;
};

} // namespace kovalt
