// The information, birthday, work-history and grid report screens, by form
// name.

#include "reports/frmrptbirthday.h"
#include "reports/frmrptgrids.h"
#include "reports/frmrptinformation.h"
#include "reports/frmrptsabeghekar.h"
#include "reports/rptsabeghe.h"
#include "session/globals.h"
#include "ui/screenhost.h"

namespace {

// Registers a factory under the form name. Each call makes a new Screen on the main connection, or
// nothing when there is none.
template <typename Screen>
void registerScreen(const QString &formName)
{
    RegisterScreen(formName, [](ScreenHost &) -> QWidget * {
        ProcessGlobals &g = Globals();
        if (!g.MainConnection)
            return nullptr;
        return new Screen(*g.MainConnection);
    });
}

} // namespace

void RegisterInformationReportScreens()
{
    // Runs before any of these screens is registered.
    RegisterReportProcedures();
    registerScreen<frmrptInformationPersonel>(QStringLiteral("frmrptInformationPersonel"));
    registerScreen<frmrptBirthDay>(QStringLiteral("frmrptBirthDay"));
    registerScreen<frmrptSabegheKar>(QStringLiteral("frmrptSabegheKar"));
    registerScreen<FrmRptPersonelLanguageSkill>(QStringLiteral("FrmRptPersonelLanguageSkill"));
    registerScreen<FrmOLAPView>(QStringLiteral("FrmOLAPView"));
    registerScreen<frmRptUnctive>(QStringLiteral("frmRptUnctive"));
    registerScreen<frmRptHozehFaaliat>(QStringLiteral("frmRptHozehFaaliat"));
    registerScreen<frmRptReshteTahsili>(QStringLiteral("frmRptReshteTahsili"));
}
