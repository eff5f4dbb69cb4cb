/*
 * Wraps a TAppData reference and forwards each call, arguments unchanged, to the same-named member
 * of that object, so the wrapper adds no behaviour of its own. Sql() builds one on the spot. The
 * wrapper holds only a reference, so it must not outlive the data object it was made from.
 */
#pragma once
// The data module's raw statements. Only the data module's own helpers and the tests that read or plant rows
// directly use them; everything above the store loads records and typed rows.

#include <string>

#include "store/appdata.h"

struct TAppDataSql {
    // Bound once by aggregate initialisation; copies of the wrapper share the same data object.
    TAppData& D;

    int ExecSQL(const std::string& sql, const TSqlParams& params) { return D.ExecSQL(sql, params); }
    int ExecSQL(const std::string& sql) { return D.ExecSQL(sql); }
    TQuery Select(const std::string& sql, const TSqlParams& params = {}) { return D.Select(sql, params); }
    void EachRow(const std::string& sql, const TSqlParams& params, const std::function<void(const TSqlRow&)>& row) {
        D.EachRow(sql, params, row);
    }
    void EachRowOfEmployees(const std::string& sql, const TSqlParams& params, const std::vector<int>& employeeIDs,
                            const std::function<void(const TSqlRow&)>& row) {
        D.EachRowOfEmployees(sql, params, employeeIDs, row);
    }
    TSqlValue GetValue(const std::string& sql, const TSqlParams& params = {}) { return D.GetValue(sql, params); }
    int GetIntValue(const std::string& sql, const TSqlParams& params = {}) { return D.GetIntValue(sql, params); }
    double GetFloatValue(const std::string& sql, const TSqlParams& params = {}) { return D.GetFloatValue(sql, params); }
    std::string GetStringValue(const std::string& sql, const TSqlParams& params = {}) {
        return D.GetStringValue(sql, params);
    }
    // Condition and params default to empty and are forwarded unchanged; what an empty condition
    // means is decided by TAppData::GetRecordCount.
    int GetRecordCount(const std::string& table, const std::string& condition = {}, const TSqlParams& params = {}) {
        return D.GetRecordCount(table, condition, params);
    }
    bool CheckAddField(const std::string& table, const std::string& column, TFieldType dataType,
                       const std::string& initialValue) {
        return D.CheckAddField(table, column, dataType, initialValue);
    }
    int ClearTable(const std::string& table, const std::string& condition, const TSqlParams& params = {}) {
        return D.ClearTable(table, condition, params);
    }
};

// Returns the wrapper by value, which is cheap because it holds one reference.
inline TAppDataSql Sql(TAppData& data) {
    return TAppDataSql{data};
}
