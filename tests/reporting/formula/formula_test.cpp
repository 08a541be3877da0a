/*
 * Runs report formulas on a small template and compares fields and parameters before and after. A
 * case is three texts: the values given, the formula and the state expected, which Check passes
 * through Given, Run and State in turn. The tests cover operator order, whole-column arithmetic,
 * refused texts, errors raised while running, and the built-in functions that number, join, split
 * and reorder rows. No hooks are supplied, so nothing here reaches a database or host.
 */
#include "reporting/engine/formula/formula.h"

#include "platform/errors.h"
#include "support/printers.h"

#include <gmock/gmock.h>

namespace kovalt {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

// A report with the fields a to e and g (IDs 1 to 6) and the parameters x, y and z (IDs 1 to 3).
class ReportFormula : public testing::Test
{
protected:
    ReportFormula()
    {
        for (const QString name : {"a", "b", "c", "d", "e", "g"})
            report.Fields.push_back({.Name = name, .ID = static_cast<int>(report.Fields.size()) + 1});
        for (const QString name : {"x", "y", "z"})
            report.Params.push_back({.Name = name, .ID = static_cast<int>(report.Params.size()) + 1});
    }

    // "a=1,2;x=A-" gives fields their values and parameters their text. Fields of numbers become real fields.
    void Given(const QString& assignments)
    {
        // Clears the values but not the data types: a field that a later case does not mention
        // keeps the type it was last given.
        for (TFieldRec& field : report.Fields)
            field.Values.clear();
        for (TParamRec& param : report.Params)
            param.Value = QString();
        for (const QString& assignment : assignments.split(u';', Qt::SkipEmptyParts)) {
            const QString name = assignment.section(u'=', 0, 0);
            const QString text = assignment.section(u'=', 1);
            if (TParamRec* param = report.FindParamByName(name)) {
                param->Value = text;
                continue;
            }
            // There is no check for an unknown name, so an assignment must use a name from the
            // fixture. The type is set anew for every word, so the last word decides it: "甲,0"
            // makes a Double field whose first value is a text.
            TFieldRec& field = *report.FindFieldByName(name);
            for (const QString& word : text.split(u',')) {
                bool isNumber = false;
                const double number = word.toDouble(&isNumber);
                field.DataType = isNumber ? ReportDataType::Double : ReportDataType::String;
                field.Values.push_back(isNumber ? Variant(number) : Variant(word));
            }
        }
    }

    // The same form, for the names that the assignments mention.
    QString State(const QString& assignments)
    {
        // Takes only the names from the assignments and reads the values from the report, so the
        // expected text can be passed in and compared with the result. A field without rows and a
        // field with one empty text both read "b=".
        QStringList state;
        for (const QString& assignment : assignments.split(u';')) {
            const QString name = assignment.section(u'=', 0, 0);
            const TParamRec* param = report.FindParamByName(name);
            QStringList words;
            for (const Variant& value : param ? std::vector{param->Value} : report.FindFieldByName(name)->Values)
                words.append(value.ToString());
            state.append(name + u'=' + words.join(u','));
        }
        return state.join(u';');
    }

    // Replaces the formulas by a single one whose name, 试算, is what the error test looks for in
    // the messages.
    void Run(const QString& expression)
    {
        report.Formulas = {{.Name = "试算", .Expression = expression}};
        EvaluateFormulas(report, {});
    }

    struct Case
    {
        QString given;
        QString expression;
        QString expected;
    };

    void Check(std::initializer_list<Case> cases)
    {
        for (const auto& [given, expression, expected] : cases) {
            Given(given);
            Run(expression);
            EXPECT_EQ(State(expected), expected) << expression.toStdString();
        }
    }

    ReportTemplate report;
};

TEST_F(ReportFormula, OperatorsKeepTheirPriorities)
{
    // Some operators do not group from the left. 8/4/2 is 8/(4/2) = 4 and 3>2>1 is 3>(2>1) = 1,
    // but 10-3-2 is 5. Division goes before multiplication, so 8/4*2 is 4, and "or" binds tighter
    // than plus: 5+(0 or 3) = 6. Division by zero gives 0, and round takes a half to the even
    // neighbour.
    const std::pair<QString, QString> cases[] = {{"8/4/2", "4"},
                                                 {"2^3^2", "512"},
                                                 {"10-3-2", "5"},
                                                 {"8/4*2", "4"},
                                                 {"1+2*3", "7"},
                                                 {"7/0", "0"},
                                                 {"3*(-2)", "-6"},
                                                 {"3>2>1", "1"},
                                                 {"1+1=2", "1"},
                                                 {"1!=1", "0"},
                                                 {"(1<=1)AND(2<>2)", "0"},
                                                 {"(0)or(2>=2)", "1"},
                                                 {"(5)+(0)or(3)", "6"},
                                                 {"max(0,0)or(7)", "1"},
                                                 {"max((1)+(5),4)", "6"},
                                                 {"min(3,avg(1,2))", "1.5"},
                                                 {"round(2.5)", "2"},
                                                 {"round(3.5)", "4"},
                                                 {"trunc(0-1.7)", "-1"},
                                                 {"frac(1.25)+int(2.9)", "2.25"},
                                                 {"sqrt(sqr(3))", "3"},
                                                 {" abs( 1 -\n3 )", "2"},
                                                 {"arctan2(0)/arctan(1)", "2"},
                                                 {"9000000000*9000000000", "8.1E19"}};
    for (const auto& [expression, result] : cases)
        Check({{"", u"x:="_s + expression, u"x="_s + result}});
    // Five thousand nested brackets must neither exhaust the stack nor be refused.
    Check({{"", u"x:=0"_s + u"+(1"_s.repeated(5000) + u")"_s.repeated(5000), "x=5000"}});
}

TEST_F(ReportFormula, WorksOnWholeColumns)
{
    // A shorter column repeats its last value: with b=10,20 the third row is 3+20 = 23. A
    // parameter on the left takes the result of the last row, here 3*2 = 6. An index counts from
    // 0, loses its fraction and reads 0 beyond the end, so for b=2,0.9,3 the results are 7+1, 5+1
    // and 0+1.
    Check({{"a=1,2,3,4;b=10,20", "f(3):=F(1)+f(2)", "c=11,22,23,24"},
           {"a=1,2;b=0,4", "c:=a/b", "c=0,0.5"},
           {"a=1,2,3", "a:=7", "a=7,7,7"},
           {"a=1,2,3", "p(1):=a*2", "x=6"},
           {"a=甲,乙;x=-", "a:=a+x+a", "a=甲-甲,乙-乙"},
           {"x=2", "y:=x+1", "y=3"},
           {"a=5,6,7;b=2,0.9,3", "c:=a[b]+1", "c=8,6,1"},
           {"a=5,6,7", "x:=count(a)+count(1)+mod(5,2)", "x=3"}});
}

TEST_F(ReportFormula, FaultyTextsAreNeverRun)
{
    TPrintComFormula formula(report);
    // These fail the syntax check itself. A minus sign without a left operand is accepted only
    // directly after an opening bracket, as in 3*(-2).
    for (const QString text : {"x:=a*-1", "x:=max(a,-1)", "x:=-1", "x:=(1", "x:=1)(", "x:=foo(1)", "x:=a[1]2"}) {
        formula.SetExpression(text);
        EXPECT_FALSE(formula.SyntaxOK() || formula.Valid()) << text.toStdString();
    }
    // These pass the syntax check and fail on meaning: unknown names or IDs, missing operands, or
    // a left side that cannot be assigned. Field names are case-sensitive, so A is not a, whereas
    // function names such as SUM may be written in capitals.
    for (const QString text : {"x:=q", "x:=A", "x:=p(x)", "x:=f(2.5)", "x:=f(99)", "x:='1+2'", "1:=2", "x+y:=1",
                               "x:=1+", "x:=(1,2)", "x:=max(1,)", "x:=()", "x:=a[1", "x:=and(1)", "x:=(1)(2)"}) {
        formula.SetExpression(text);
        EXPECT_TRUE(formula.SyntaxOK() && !formula.Valid()) << text.toStdString();
    }
    // Running a text without an assignment, or a call with unsuitable arguments, throws nothing
    // and leaves the values as they were.
    for (const QString text :
         {"", "a", "sum()", "sum(a)", "sum(x,a)", "shrink(a,a,1)", "breakdown(a,x,1)", "copy(a,b)"})
        Check({{"a=1,1;x=1", text, "a=1,1;b=;x=1"}});
}

TEST_F(ReportFormula, ErrorsNameTheFormula)
{
    // The values are chosen to fail while running, not while parsing. In the tree calls b is its
    // own parent, and c=2,1 with the parents d=1,2 forms a circle, so neither set of nodes can be
    // put in order.
    Given("a=甲;b=1;c=2,1;d=1,2;e=-1,-1");
    for (const QString text : {"x:=a+1", "x:=0^2", "x:=sqrt(0-1)", "sum(a,x)", "wq_chapter_reset(b,a)"})
        EXPECT_THAT([&] { Run(text); }, ThrowsMessage<Error>(HasSubstr("“试算”"))) << text.toStdString();
    for (const QString text : {"sorttreechapter(0,0,b,b,e,a,a)", "treechapterinsert(0,0,c,d,e,g)"})
        EXPECT_THAT([&] { Run(text); }, ThrowsMessage<Error>(HasSubstr("加入节点的逻辑关系不正确")));
}

TEST_F(ReportFormula, SumsAndNumbersRows)
{
    // Numbering starts one above the given start, so 8 leads to A-09. A prefix that is a number is
    // added instead of joined: 100 and 1 make 101. Where z is passed it limits the rows: with 2,
    // setserialnoex1 moves on to the next number after two rows, and setserialnobychapter begins
    // again at 1. With z=0 only a change in the key columns starts again.
    Check({{"a=1,2,3", "sum(a,x)", "x=6"},
           {"a=1,2,3;b=0,0", "SUM(a,b)", "b=6,6"},
           {"a=A,A,B;b=1,2,5", "sum_s(a,b,c)", "c=3,3,5"},
           {"a=k,k,k;x=A-", "setserialno(b,a,8,x,y,2)", "b=A-09,A-10,A-11"},
           {"a=k,k", "setserialno(b,a,0,100,y,2)", "b=101,102"},
           {"a=A,A,B", "setserialnoex(b,a,0,x,y,1,1)", "b=1,1,2"},
           {"a=A,A,A,B;z=2", "setserialnoex1(b,a,0,x,y,1,1,z)", "b=1,1,2,3"},
           {"a=A,A,A,B;z=2", "setserialnobychapter(b,1,a,0,x,y,1,z)", "b=1,2,1,1"},
           {"a=A,A,A;c=1,2,2;z=0", "setserialnobychapter(b,2,a,c,0,x,y,1,z)", "b=1,1,2"},
           {"a=甲,乙;b=1,1,1,2;x=(;y=)", "breakdownassist(a,b,c,x,y)", "c=甲,甲(1),甲(2),乙"},
           {"a=1,2,2,1", "wq_chapter_reset(b,a)", "b=1,2,102,202"}});
}

TEST_F(ReportFormula, ConvertsAndJoinsTexts)
{
    // combinedata joins the values of rows with equal keys and writes the result to every one of
    // them; blank and repeated texts are dropped, but equal numbers stay, as in 5+5. In joindata
    // the third argument 1 leaves out zero parts, yet the separator before a later part remains,
    // which gives "-3".
    Check({{"a=A12B3,无", "extractinteger(b,a)", "b=12,"},
           {"a=1.5,2.345", "converttostr(b,a,2)", "b=1.50,2.35"},
           {"x=100000500", "convertcap(x,y)", "y=壹亿零伍佰元整"},
           {"a=2026-12-21,", "convertdatecap(a,b,0)", "b=二零二六年十二月二十一日,"},
           {"a=1,1,1,1,2;b=甲, ,乙,甲,丙;x=、", "combinedata(1,a,b,x)", "b=甲、乙,甲、乙,甲、乙,甲、乙,丙"},
           {"a=1,1;b=5,5;x=+", "combinedata(1,a,b,x)", "b=5+5,5+5"},
           {"a=甲,乙;b=1,0;c=0,3;x=-", "joindata(a,x,0,a,b,c)", "a=甲-1-0,乙-0-3"},
           {"a=甲,0;b=1,0;c=0,3;x=-", "joindata(a,x,1,a,b,c)", "a=甲-1,-3"},
           {"", "x:=year(0)", u"x=%1"_s.arg(QDate::currentDate().year())}});
}

TEST_F(ReportFormula, BreaksLongTextsIntoRows)
{
    // A row that is split is repeated in the fields named at the end, so b shows which row a piece
    // came from: 1,1,2,3,3. Line breaks in the text split it as well. In the second case two
    // pieces share a row, joined by a bar.
    Check({{"a=a路基工程,短,x\r\ny;b=1,2,3", "breakdown(a,4,1,b)", "a=a路基,工程,短,x,y;b=1,1,2,3,3"},
           {"a=abcde;b=1", "breakdown(a,1,2,b,b)", "a=a|b,c|d,e;b=1,1,1"},
           // Two pages of four rows, less two, for the master that has only two rows.
           {"a=甲乙,丙;b=1,2;c=1,1,2;d=7,8,9", "breakdownflow(a,b,c,2,1,4,d)",
            "a=甲`乙,丙;c=1,1,1,1,1,1,2;d=7,8,0,0,0,0,9"}});
}

TEST_F(ReportFormula, ReshapesColumns)
{
    // shrink merges neighbours only, so the later A of A,A,B,A survives. refcopy takes the first
    // match and leaves the target alone where the key is missing, as for 3. converttoparam counts
    // rows from 0, and a row beyond the end keeps the old parameter.
    Check({{"a=A,A,B,A", "shrink(a,b,0)", "b=A,B,A"},
           {"a=A,A,B;b=1,2,3", "shrink(a,b,3)", "b=1,3"},
           {"a=A,B,C;b=9", "addnull(b,a)", "b=0,0,0"},
           {"a=1,2,1;b=甲,乙,丙;c=1,3,2;d=-,-", "refcopy(a,b,c,d)", "d=甲,-,乙"},
           {"a=1,2,1;b=甲,乙,丙;c=-,-,-", "refcopyex1(a,b,1,c)", "c=甲,-,丙"},
           {"a=甲,乙", "converttoparam(a,x,1)", "x=乙"},
           {"a=甲,乙;x=旧", "converttoparam(a,x,2)", "x=旧"}});
}

// In these columns a is the node, b its parent and c the sibling that follows it, with -1 for
// none.
TEST_F(ReportFormula, PutsRowsIntoTreeOrder)
{
    // The root 1 has the chapters 10 and 20; 10 has 11 and 12; 12 has 13. Children come before their parents.
    const QString tree = "a=13,12,20,11,10,1;b=12,10,1,10,1,-1;c=-1,-1,-1,12,20,-1;e=3,2,5,4,6,9";
    // The second argument sets where the listing starts: with 1 it holds what lies below node 1,
    // with 0 node 1 comes first. treechapterinsert writes to d the top chapter a node belongs to,
    // so 13 gets 10 by way of 12. Mode 2 drops 10 and 20 and sets the value of 12, which has a
    // child, to 0; mode 3 gives depths, 3 for node 13. In the last case 2 and 3 name each other as
    // next and 99 does not exist, yet no node is lost or repeated.
    Check({{tree, "sorttreechapter(0,1,a,b,c,e,e)", "a=10,11,12,13,20;e=6,4,2,3,5"},
           {tree, "sorttreechapter(0,0,a,b,c,e,e)", "a=1,10,11,12,13,20"},
           {tree, "treechapterinsert(0,1,a,b,c,d)", "a=10,11,12,13,20;d=10,10,10,10,20"},
           {tree, "treechapterinsert(2,1,a,b,c,d,e)", "a=11,12,13;d=10,10,10;e=4,0,3"},
           {tree, "treechapterinsert(3,1,a,b,c,d,g)", "g=1,2,2,3,1"},
           {"a=2,3,4;b=1,1,1;c=3,2,99", "sorttreechapter(0,0,a,b,c,c,c)", "a=4,2,3"}});
}

} // namespace
} // namespace kovalt
