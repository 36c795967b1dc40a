-- Schema NORAX_FIS: companies and fiscal document models.

CREATE TABLE IF NOT EXISTS norax_fis.empresa (
  codigo_empresa numeric(4) PRIMARY KEY,
  razao_social varchar(100) NOT NULL,
  nome_fantasia varchar(60),
  cnpj varchar(14),
  sif varchar(10),
  logotipo bytea
);

-- Fiscal document models of the EFD (55 = NF-e, 57 = CT-e, ...): default species and series, and
-- the number format model with which a typed series is rewritten (null = kept as typed).
CREATE TABLE IF NOT EXISTS norax_fis.modelo_documento_efd (
  codigo varchar(2) PRIMARY KEY,
  descricao varchar(100) NOT NULL,
  especie_padrao varchar(5),
  serie_padrao varchar(3),
  formato_serie varchar(20)
);
