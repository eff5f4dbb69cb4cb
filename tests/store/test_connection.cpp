// The connection, statement helpers, stored value forms and schema inspection.

#include "store/appdatasql.h"
#include <SQLiteCpp/SQLiteCpp.h>

#include <fstream>

#include "storefixture.h"

// Connect never creates a file. It fails on a missing name and on text that is not a database, and
// in that second case it leaves a message in LastError. CreateDataFile throws rather than
// overwrite a file that already exists.
TEST(StoreConnection, OpensOnlyAnExistingDatabaseAndNeverCreatesOne) {
    TTempFolder folder;
    TAppData data;
    data.SetFileName(folder.File("missing.db"));
    EXPECT_FALSE(data.Connect());
    EXPECT_FALSE(data.GetConnected());
    EXPECT_FALSE(std::filesystem::exists(folder.File("missing.db")));

    std::ofstream(folder.File("text.db")) << "not a database at all, just some text that is long enough";
    data.SetFileName(folder.File("text.db"));
    EXPECT_FALSE(data.Connect());
    EXPECT_FALSE(data.LastError().empty());

    CreateDataFile(folder.File("new.db"));
    EXPECT_THROW(CreateDataFile(folder.File("new.db")), std::runtime_error);
    data.SetFileName(folder.File("new.db"));
    EXPECT_TRUE(data.Connect());
    // Setting the same name again keeps the open connection. Only a different name drops it.
    data.SetFileName(folder.File("new.db"));
    EXPECT_TRUE(data.GetConnected()) << "the same name keeps the connection";
    data.SetFileName(folder.File("other.db"));
    EXPECT_FALSE(data.GetConnected());
}

// A synchronous value of 2 is SQLite's FULL level. With exclusive locking mode, the lock taken by
// this connection's write is held until Disconnect. So a second read-only connection can open the
// file but cannot query it until then, and afterwards it reads the committed name.
TEST_F(StoreTest, ConnectionIsExclusiveWithAFullySyncedRollbackJournal) {
    EXPECT_EQ(Sql(Data).GetStringValue("PRAGMA journal_mode"), "delete");
    EXPECT_EQ(Sql(Data).GetIntValue("PRAGMA synchronous"), 2);
    EXPECT_EQ(Sql(Data).GetStringValue("PRAGMA locking_mode"), "exclusive");
    Sql(Data).ExecSQL("UPDATE companies SET name=? WHERE id=1", {"書き込み"});
    // Opening read-only succeeds here; only the query on the next line is refused.
    SQLite::Database other(FileName, SQLite::OPEN_READONLY);
    EXPECT_THROW(other.execAndGet("SELECT COUNT(*) FROM companies"), SQLite::Exception);
    Data.Disconnect();
    EXPECT_EQ(other.execAndGet("SELECT name FROM companies").getString(), "書き込み");
}

// A second copy of the program is kept out from the moment the first has opened the file, before any write.
TEST(StoreConnection, ASecondConnectionIsRefusedAsLocked) {
    TTempFolder folder;
    const std::string file = folder.File("data.db");
    CreateDataFile(file);
    TAppData first, second;
    first.SetFileName(file);
    second.SetFileName(file);
    ASSERT_TRUE(first.Connect()) << first.LastError();
    // The refusal comes at Connect itself, before the second copy has read or written anything,
    // and its message contains "locked". It succeeds once the first copy has disconnected.
    EXPECT_FALSE(second.Connect());
    EXPECT_NE(second.LastError().find("locked"), std::string::npos) << second.LastError();
    first.Disconnect();
    EXPECT_TRUE(second.Connect()) << second.LastError();
}

// A save that fails part-way is undone without a trace: not even an empty transaction reaches the file.
TEST_F(StoreTest, AFailedSaveLeavesTheFileByteForByte) {
    TDepartment department;
    department.Name = "配送";
    ASSERT_EQ(Data.SaveDepartment(department), 1);
    // Reads the whole file as raw bytes, so the comparison covers headers and free pages too, not
    // just rows.
    const auto bytes = [&] {
        std::ifstream in(FileName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Armed after the department save, so only the employee save below fails. The snapshot is
    // taken after this point and before the save.
    FailWritesTo("employee_salary_items");
    const std::string before = bytes();
    TEmployee e;
    e.Name = "新人";
    // One salary item makes the save reach the table that fails. The employees count of 0
    // afterwards shows that the whole save was rolled back, not just the item.
    e.SalaryItems.push_back(std::make_unique<TSalaryItem>());
    EXPECT_EQ(Data.SaveEmployee(e), -1);
    EXPECT_TRUE(bytes() == before);
    EXPECT_EQ(Sql(Data).GetRecordCount("employees"), 0);
}

TEST_F(StoreTest, SelectOpensQueriesAndExecutesCommands) {
    // Leading spaces and lower case still make this a query; the REPLACE on the next call runs as
    // a command and returns an inactive query.
    TQuery q = Sql(Data).Select("   select id, name from companies");
    ASSERT_TRUE(q.Active());
    EXPECT_EQ(q.AsInteger("ID"), 1) << "column names are matched without regard to case";
    TQuery r = Sql(Data).Select("REPLACE INTO departments(companyId,id,name) VALUES(?,?,?)", {1, 5, "営業"});
    EXPECT_FALSE(r.Active());
    EXPECT_EQ(Sql(Data).GetRecordCount("departments", "companyId=? AND name=?", {1, "営業"}), 1);
    EXPECT_EQ(Sql(Data).GetIntValue("SELECT MAX(id) FROM employees"), 0) << "NULL reads as 0";
    // With no rows the new ID is 1; after the department with id 5 the next department id is 6.
    EXPECT_EQ(Data.GetNewID("employees", "id"), 1);
    EXPECT_EQ(Data.GetNewDepartmentID(), 6);
    EXPECT_EQ(Sql(Data).GetStringValue("SELECT name FROM employees"), "");
    // Table names go into the SQL text itself, so a name that is not a plain identifier throws
    // before anything runs.
    EXPECT_THROW(Data.GetNewID("employees; DROP TABLE companies", "id"), std::invalid_argument);
    EXPECT_THROW(Sql(Data).Select("SELECT nothing FROM nowhere"), std::exception);
    EXPECT_EQ(Sql(Data).ClearTable("departments", "id=?", {5}), 1);
}

// A result of thousands of values (more than one block of storage) reads back row by row and by seeking; of two
// columns with one name the first is found, whatever the case; past the last row every field is null.
TEST_F(StoreTest, ALargeResultReadsBackEveryRow) {
    // The last column is also named i and holds -i. Lookups by name find the first i, so the
    // second is reached only by index 3.
    TQuery q = Sql(Data).Select("SELECT i, i*2 AS Twice, 'r' || i AS name, -i AS i FROM (WITH RECURSIVE n(i) AS "
                                "(SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<1500) SELECT i FROM n)");
    ASSERT_EQ(q.RecordCount(), 1500u);
    int rows = 0;
    for (; !q.Eof(); q.Next()) {
        ++rows;
        ASSERT_EQ(q.AsInteger("I"), rows);
        ASSERT_EQ(q.AsInt64("twice"), 2 * rows);
        ASSERT_EQ(q.AsString("NAME"), "r" + std::to_string(rows));
        ASSERT_EQ(q.Field(size_t(3)).AsInteger(), -rows);
    }
    EXPECT_EQ(rows, 1500);
    // Seek is zero-based: position 1024 is the row with i = 1025.
    q.Seek(1024);
    EXPECT_EQ(q.AsInteger("i"), 1025);
    EXPECT_EQ(q.Field(size_t(2)).AsString(), "r1025");
    // Past the last row, lookups by name report null, while lookups by index throw out_of_range.
    q.Seek(q.RecordCount());
    EXPECT_TRUE(q.IsNull("twice"));
    EXPECT_THROW(q.Field(size_t(0)), std::out_of_range);
    // An unknown name throws on read, while HasField answers false without throwing.
    EXPECT_THROW(q.AsInteger("missing"), std::runtime_error);
    EXPECT_FALSE(q.HasField("missing"));
}

TEST_F(StoreTest, FractionsAreStoredWithAtMostSixDecimals) {
    struct {
        double value;
        double stored;
    } cases[] = {{2, 2.0}, {0.1234567, 0.123457}, {-1.5, -1.5}, {0.003, 0.003}, {1.2345678, 1.234568}};
    for (const auto& c : cases) {
        Sql(Data).ExecSQL("REPLACE INTO employee_salary_items(companyId,employeeId,salaryItemId,price) VALUES(1,1,1,?)",
                          {c.value});
        EXPECT_EQ(Raw("price", "employee_salary_items").first, "real");
        EXPECT_DOUBLE_EQ(Sql(Data).GetFloatValue("SELECT price FROM employee_salary_items"), c.stored) << c.value;
    }
}

// Both dash and slash forms parse. Text without a date gives the default passed in, or a zero
// TDateTime if none is passed. SqlDate writes the zero TDateTime as 1899-12-30, and the escape
// doubles only single quotes.
TEST(StoreTexts, DateTimesReadFromStoredText) {
    EXPECT_EQ(get_datetime("2025-05-27 08:30:00"), EncodeDateTime(2025, 5, 27, 8, 30));
    EXPECT_EQ(get_datetime("2025/05/27"), EncodeDate(2025, 5, 27));
    EXPECT_EQ(get_datetime("", EncodeDate(2000, 1, 1)), EncodeDate(2000, 1, 1));
    EXPECT_EQ(get_datetime("yesterday"), TDateTime());
    EXPECT_EQ(SqlDate(TDateTime()), "1899-12-30");
    EXPECT_EQ(SqlDateTime(EncodeDateTime(2025, 5, 27, 14, 3, 9)), "2025-05-27 14:03:09");
    EXPECT_EQ(sqlite_real_escape_string("O'Neil \"x\"\r\n;"), "O''Neil \"x\"\r\n;");
}

// An existing column is found without regard to case and no rows change. A new column gets its
// default on every existing row, stored in the field type's form. For example, "1.00" becomes the
// real 1 and "0.00" the integer 0.
TEST_F(StoreTest, CheckAddFieldAddsOnlyMissingColumns) {
    Sql(Data).ExecSQL("REPLACE INTO departments(companyId,id,name) VALUES(1,1,'a'),(1,2,'b')");
    EXPECT_FALSE(Sql(Data).CheckAddField("departments", "NAME", ftString, "x"));
    EXPECT_EQ(Sql(Data).GetRecordCount("departments", "name='x'"), 0);
    EXPECT_TRUE(Sql(Data).CheckAddField("departments", "since", ftDate, "2025-01-01"));
    EXPECT_EQ(Sql(Data).GetRecordCount("departments", "since='2025-01-01' AND typeof(since)='text'"), 2);
    EXPECT_TRUE(Sql(Data).CheckAddField("departments", "rate", ftFloat, "1.00"));
    EXPECT_EQ(Raw("rate", "departments"), std::make_pair(std::string("real"), std::string("1")));
    EXPECT_TRUE(Sql(Data).CheckAddField("departments", "count", ftInteger, "0.00"));
    EXPECT_EQ(Raw("count", "departments").first, "integer");
    EXPECT_FALSE(Sql(Data).CheckAddField("no_such_table", "x", ftInteger, "0"));
    EXPECT_TRUE(Data.ExistsField("departments", "Since"));
    // ExistsTable ignores case but matches whole names, so "salary" is not found although
    // salary_employees exists.
    EXPECT_TRUE(Data.ExistsTable("SALARY_EMPLOYEES"));
    EXPECT_FALSE(Data.ExistsTable("salary"));
}

// Each pair maps an id to its new sortIndex. Only rows of company 1 change, so the company 2 row
// with id 1 keeps 0 and the count is 2.
TEST_F(StoreTest, UpdateSortIndexTouchesOnlyTheCurrentCompany) {
    Sql(Data).ExecSQL(
        "REPLACE INTO departments(companyId,id,name,sortIndex) VALUES(1,1,'a',0),(1,2,'b',1),(2,1,'c',0)");
    EXPECT_EQ(Data.UpdateSortIndex({{1, 7}, {2, 8}}, "departments", "sortIndex"), 2);
    EXPECT_EQ(Sql(Data).GetIntValue("SELECT sortIndex FROM departments WHERE companyId=1 AND id=1"), 7);
    EXPECT_EQ(Sql(Data).GetIntValue("SELECT sortIndex FROM departments WHERE companyId=2 AND id=1"), 0);
}

// Impossible dates and times (29 February in a non-leap year, hour 24) give the zero TDateTime. So
// does any text that is not a date. 1899-12-30 parses to that same zero value.
TEST(StoreTexts, StoredFormsAndOtherTextsReadAlike) {
    struct {
        const char* text;
        TDateTime expected;
    } cases[] = {
        {"2024-02-29", EncodeDate(2024, 2, 29)},
        {"2024-02-29 23:59:58", EncodeDateTime(2024, 2, 29, 23, 59, 58)},
        {"2025/5/7 8:05", EncodeDateTime(2025, 5, 7, 8, 5)},
        {"2025-02-29", TDateTime()},
        {"2025-01-01 24:00:00", TDateTime()},
        {"1899-12-30", TDateTime()},
        {"abcd-ef-gh", TDateTime()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(get_datetime(c.text), c.expected) << c.text;
}
