#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/json/JsonNode.h"
#include "game/data/gen/TbChara.h"
#include "game/data/gen/TbClue.h"
#include "game/data/gen/TbItem.h"
#include "game/data/gen/TbLocale.h"
#include "game/data/gen/TbProduct.h"
#include "game/data/gen/TbSysSetting.h"
#include "game/data/gen/TbTarot.h"

namespace cfg {

// All configuration tables. Each file is asked of the loader and turned into its table before
// the next is asked for; the first failure (of the loader or of a table) abandons the whole.
class Tables {
public:
    // From a table's file name ("tbchara") to the parsed root of that file.
    using Loader = std::function<engine::JsonNode(const std::string& file)>;

    explicit Tables(const Loader& loader);

    // The file names, in the order of the tables below: each table named like its file.
    static constexpr std::array<std::string_view, 7> FileNames = {
        "tbchara", "tbclue", "tbitem", "tblocale", "tbproduct", "tbsyssetting", "tbtarot"};

    const cfg::TbChara TbChara;
    const cfg::TbClue TbClue;
    const cfg::TbItem TbItem;
    const cfg::TbLocale TbLocale;
    const cfg::TbProduct TbProduct;
    const cfg::TbSysSetting TbSysSetting;
    const cfg::TbTarot TbTarot;

    // Lets every record resolve references to other tables; run once by the constructor.
    void ResolveRef() const;
};

}  // namespace cfg
