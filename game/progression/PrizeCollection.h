// The player's prize collection: ten sets of four piece counts. It outlives a reload of the table
// scene (held by the prize manager's static field) and is saved with the table.
#pragma once

#include <cstdint>
#include <vector>

namespace bt::game {

struct PrizeSubTypelist {
    int32_t SubType1List = 0;
    int32_t SubType2List = 0;
    int32_t SubType3List = 0;
    int32_t SubType4List = 0;

    int32_t* Count(int piece) {  // 0-based piece; null outside 0..3
        switch (piece) {
            case 0:
                return &SubType1List;
            case 1:
                return &SubType2List;
            case 2:
                return &SubType3List;
            case 3:
                return &SubType4List;
            default:
                return nullptr;
        }
    }
    const int32_t* Count(int piece) const { return const_cast<PrizeSubTypelist*>(this)->Count(piece); }
};

struct PrizeRootTypeList {
    std::vector<PrizeSubTypelist> SubTypeList;
    PrizeRootTypeList() { Pad(); }
    // The counts of a 0-based set; null outside the list.
    PrizeSubTypelist* Set(int set) {
        return set >= 0 && static_cast<size_t>(set) < SubTypeList.size() ? &SubTypeList[static_cast<size_t>(set)]
                                                                         : nullptr;
    }
    const PrizeSubTypelist* Set(int set) const { return const_cast<PrizeRootTypeList*>(this)->Set(set); }
    // The count of a 0-based set and piece; 0 outside the collection.
    int32_t CountOf(int set, int piece) const {
        const PrizeSubTypelist* s = Set(set);
        const int32_t* c = s ? s->Count(piece) : nullptr;
        return c ? *c : 0;
    }
    void Pad() {  // ten sets at least, as every reader indexes 0..9
        while (SubTypeList.size() < 10) SubTypeList.emplace_back();
    }
};

}  // namespace bt::game
