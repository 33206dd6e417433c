// IPTC editing: dataset values encoded from text, and the new APP13 segment
// built from the file's dataset list.
#include "blocks/iptc_edit.h"

namespace pixlore {

static uint8_t iptc_block_area[IPTC_BLOCK_CAPACITY];

IPTC_BLOCK iptc_block = {iptc_block_area, IPTC_BLOCK_CAPACITY, 0, nullptr, 0, nullptr, 0};

void iptc_block_init(IPTC_BLOCK *block, uint8_t *buffer, int32_t capacity) {
    block->buffer = buffer;
    block->capacity = capacity;
    block->total_length = 0;
    block->resources = nullptr;
    block->resources_length = 0;
    block->iim = nullptr;
    block->iim_length = 0;
}

}  // namespace pixlore
