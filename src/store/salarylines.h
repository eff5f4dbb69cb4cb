#pragma once
// The numbers under which a salary's own lines (base pay, premiums, absence, taxes, employment insurance) are
// stored among its item lines in salary_details; the company's salary items keep their own ids.

constexpr int IdBaseSalary = 1001, IdTotalOver = 1025, IdAbsence = 1031, IdLateAndEarly = 1032, IdOverMinimum = 1033,
              IdIncomeTax = 1051, IdResidentTax = 1052, IdEmploymentInsurance = 1053, IdOverItemBase = 1100;
// The whole range kept for them.
constexpr int IdOwnLineFirst = 1001, IdOwnLineLast = 1200;
