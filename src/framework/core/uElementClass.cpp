#include "framework/core/uElementClass.h"

#include "foundation/uFileLoad.h"
#include "framework/propedit/uPropertyEditor.h"

namespace uElementClass {

TFLSet* FindSet(std::string_view name)
{
    for (const auto& set : TFileLoad::SetList())
        if (set->Name() == name)
            return set.get();
    return nullptr;
}

bool BeginListing(TClassListing& listing)
{
    if (TEEListing* alive = listing.Get()) {
        TEEListing::BeginRelisting(alive);
        return false;
    }
    listing.Listing = TEEListing::Create();
    listing.Area = listing.Listing->Area();
    return true;
}

} // namespace uElementClass
