#pragma once
// The contract commands of personnel-admin, without widgets:
//   contract docx --employee P --template ID --out FILE
//   contract print --employee P [--layout N|NAME] --pdf FILE
// The document and the PDF are those the register's buttons give for the
// employee's latest contract: the template filled and protected; the fixed
// layout the contract's type and the site's choice call for, a fixed layout
// by its name, or the designed layout stored under number N.

#include <QString>

class Connection;

struct ContractCommandResult {
    int code = 0;    // 0 done, 1 refused or failed
    QString message; // what was done, or why not
};

ContractCommandResult WriteContractDocx(Connection &personnel, qint64 personelId, qint64 templateId, const QString &out);
ContractCommandResult PrintContractPdf(Connection &personnel, qint64 personelId, const QString &layout, const QString &pdf);
