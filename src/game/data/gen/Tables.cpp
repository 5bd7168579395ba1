/*
 * Loads and parses the tables one after another through the caller's loader, then runs the
 * reference pass.
 */
#include "game/data/gen/Tables.h"

namespace cfg {

Tables::Tables(const Loader& loader)
    : TbChara(loader("tbchara")),
      TbClue(loader("tbclue")),
      TbItem(loader("tbitem")),
      TbLocale(loader("tblocale")),
      TbProduct(loader("tbproduct")),
      TbSysSetting(loader("tbsyssetting")),
      TbTarot(loader("tbtarot")) {
    // Runs in the body because by then each table member has been constructed.
    ResolveRef();
}

void Tables::ResolveRef() const {
    TbChara.ResolveRef(*this);
    TbClue.ResolveRef(*this);
    TbItem.ResolveRef(*this);
    TbLocale.ResolveRef(*this);
    TbProduct.ResolveRef(*this);
    TbSysSetting.ResolveRef(*this);
    TbTarot.ResolveRef(*this);
}

}  // namespace cfg
